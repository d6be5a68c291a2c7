#include "content/level/Terrain.h"

#include "content/level/TerrainShape.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/physics/TerrainCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "game/core/Layers.h"

namespace content {

engine::GameObject& Terrain::Create(engine::Scene& scene) {
    engine::GameObject& go = scene.Create("Terrain");
    go.SetTag(Tags::Scene);
    go.SetLayer(Layers::Terrain);
    go.transform().SetPosition(TerrainShape::GridOrigin());

    engine::HeightfieldDef grid = TerrainShape::Grid();
    auto& renderer = go.AddComponent<engine::MeshRenderer>();
    renderer.mesh = engine::MeshBuilder::Heightfield(grid);
    renderer.mesh->name = "Terrain";
    // The grid's positions are relative to its corner, which the object carries.
    // Not static: it is one draw already, and batching would only copy its vertices.
    renderer.sharedMaterial = engine::Material::Create();
    renderer.sharedMaterial->name = "Ground";

    const float span = grid.cellSize * static_cast<float>(grid.samplesX - 1);
    go.AddComponent<engine::TerrainCollider>(engine::TerrainCollider::Def{
        grid.samplesX, grid.samplesZ, std::move(grid.heights), {span, span}});
    return go;
}

}  // namespace content
