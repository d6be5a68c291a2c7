#include "content/level/Terrain.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "content/level/TerrainShape.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/physics/TerrainCollider.h"
#include "engine/render/RenderSubsystem.h"
#include "engine/render/components/MeshRenderer.h"
#include "engine/render/resources/Material.h"
#include "engine/render/resources/Texture.h"
#include "engine/render/tools/MeshBuilder.h"
#include "engine/render/tools/MeshSimplifier.h"
#include "game/core/PhysicsLayersAndTags.h"

namespace content {
namespace {

float Hash(int x, int y) {
    uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return static_cast<float>((h ^ (h >> 16)) & 0xFFFFu) / 65535.0f;
}

// Value noise that wraps every `period` cells, so the tile repeats without a seam.
float TiledNoise(float x, float y, int period) {
    const int ix = static_cast<int>(std::floor(x)), iy = static_cast<int>(std::floor(y));
    const float fx = x - static_cast<float>(ix), fy = y - static_cast<float>(iy);
    auto at = [period](int cx, int cy) {
        return Hash(((cx % period) + period) % period, ((cy % period) + period) % period);
    };
    const float ux = fx * fx * (3.0f - 2.0f * fx), uy = fy * fy * (3.0f - 2.0f * fy);
    const float a = at(ix, iy) + (at(ix + 1, iy) - at(ix, iy)) * ux;
    const float b = at(ix, iy + 1) + (at(ix + 1, iy + 1) - at(ix, iy + 1)) * ux;
    return a + (b - a) * uy;
}

// Grain, clumps and bare patches at the scale of a few metres, multiplied into
// the ground's vertex colours: up close the ground reads as grass and earth, far
// off the mipmaps average it back to the plain colours. Its mean is about 0.85,
// which the material's colour gives back.
engine::TexturePtr GroundDetail() {
    constexpr int kSize = 128;
    // Painted when first drawn: a run that draws nothing never needs it.
    auto texture = engine::Texture::Painted(kSize, kSize, [] {
        std::vector<uint8_t> pixels(static_cast<size_t>(kSize) * kSize * 4);
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x) {
                const float u = static_cast<float>(x) / kSize, v = static_cast<float>(y) / kSize;
                const float clumps = TiledNoise(u * 8.0f, v * 8.0f, 8);
                const float patches = TiledNoise(u * 3.0f + 0.5f, v * 3.0f, 3);
                const float grain = Hash(x, y);
                float value = 0.72f + 0.16f * clumps + 0.14f * grain;
                // Bare earth: warmer and a little darker.
                const float bare = std::clamp((0.32f - patches) * 4.0f, 0.0f, 1.0f);
                const float r = value * (1.0f + 0.08f * bare);
                const float g = value * (1.0f - 0.1f * bare);
                const float b = value * (1.0f - 0.2f * bare);
                uint8_t* p = &pixels[(static_cast<size_t>(y) * kSize + x) * 4];
                p[0] = static_cast<uint8_t>(std::clamp(r, 0.0f, 1.0f) * 255.0f);
                p[1] = static_cast<uint8_t>(std::clamp(g, 0.0f, 1.0f) * 255.0f);
                p[2] = static_cast<uint8_t>(std::clamp(b, 0.0f, 1.0f) * 255.0f);
                p[3] = 255;
            }
        return pixels;
    });
    texture->name = "GroundDetail";
    texture->filter = engine::Texture::Filter::Linear;
    texture->wrap = engine::Texture::Wrap::Repeat;
    return texture;
}

// The grid cells x0..x0+cellsX, z0..z0+cellsZ of the whole ground mesh as a mesh
// of its own. Its rim vertices are copies of the neighbours' (same position, normal
// and colour), so the tiles meet without a seam in the light.
engine::MeshPtr Tile(const engine::Mesh& ground, int row, int x0, int z0, int cellsX, int cellsZ) {
    auto tile = std::make_shared<engine::Mesh>();
    const size_t n = static_cast<size_t>(cellsX + 1) * static_cast<size_t>(cellsZ + 1);
    tile->positions.reserve(n);
    tile->normals.reserve(n);
    tile->colors.reserve(n);
    tile->uvs.reserve(n);
    for (int z = z0; z <= z0 + cellsZ; ++z)
        for (int x = x0; x <= x0 + cellsX; ++x) {
            const size_t i = static_cast<size_t>(z) * static_cast<size_t>(row) + x;
            tile->positions.push_back(ground.positions[i]);
            tile->normals.push_back(ground.normals[i]);
            tile->colors.push_back(ground.colors[i]);
            tile->uvs.push_back(ground.uvs[i]);
        }
    tile->indices.reserve(static_cast<size_t>(cellsX) * static_cast<size_t>(cellsZ) * 6);
    const uint32_t s = static_cast<uint32_t>(cellsX + 1);
    for (uint32_t z = 0; z < static_cast<uint32_t>(cellsZ); ++z)
        for (uint32_t x = 0; x < static_cast<uint32_t>(cellsX); ++x) {
            // The same split of each cell as the whole grid's (and the collider's).
            const uint32_t a = z * s + x, b = a + 1, c = a + s + 1, d = a + s;
            tile->indices.insert(tile->indices.end(), {a, c, b, a, d, c});
        }
    tile->MarkModified();
    return tile;
}

}  // namespace

engine::GameObject& Terrain::Create(engine::Scene& scene, const TerrainShape& land) {
    const engine::Color& tint = land.place().mood.groundTint;
    engine::GameObject& go = scene.Create("Terrain");
    go.SetTag(Tags::Scene);
    go.SetLayer(Layers::Terrain);
    go.transform().SetPosition(TerrainShape::GridOrigin());

    engine::HeightfieldDef grid = land.Grid();
    engine::MeshPtr ground = engine::MeshBuilder::Heightfield(grid);
    // The builder spans the grid with one repeat; the detail texture wants many.
    const float repeats = TerrainShape::kSize / kDetailTile;
    for (engine::Vector2& uv : ground->uvs) uv *= repeats;
    auto material = engine::Material::Create(
        engine::Color(tint.r * 1.17f, tint.g * 1.17f, tint.b * 1.17f, 1.0f));
    material->name = "Ground";
    material->texture = GroundDetail();

    // Drawn in tiles, so the view and the sun's box take only the tiles they
    // see, and far tiles draw a coarser copy. The positions stay relative to the
    // grid's corner, which the object carries; the tiles are its children.
    const int cellsX = grid.samplesX - 1, cellsZ = grid.samplesZ - 1;
    std::vector<engine::Mesh*> tiles;
    for (int z0 = 0; z0 < cellsZ; z0 += kTileCells)
        for (int x0 = 0; x0 < cellsX; x0 += kTileCells) {
            engine::GameObject& part = scene.Create("TerrainTile");
            part.SetTag(Tags::Scene);
            part.SetLayer(Layers::Terrain);
            part.transform().SetParent(&go.transform(), false);
            auto& renderer = part.AddComponent<engine::MeshRenderer>();
            renderer.mesh = Tile(*ground, grid.samplesX, x0, z0, std::min(kTileCells, cellsX - x0),
                                 std::min(kTileCells, cellsZ - z0));
            renderer.mesh->name = "Terrain";
            renderer.neverMoves = true;  // the sun's shadow map keeps its depth
            renderer.sharedMaterial = material;
            tiles.push_back(renderer.mesh.get());
        }
    // The rim is kept, so a far tile drops its inner rows only: a quarter of the
    // triangles moves the ground by well under a metre there.
    // Without pixels they are made only if somebody asks what a frame held.
    const auto* render = engine::Engine::Current().Find<engine::RenderSubsystem>();
    engine::MeshSimplifier::AddLods(
        tiles, {{0.3f, 120.0f, 0.004f}, {0.12f, 260.0f, 0.012f}},
        engine::MeshSimplifier::Surface::Tiled,
        engine::MeshSimplifier::TimingFor(render && render->drawsPixels()));

    const float span = grid.cellSize * static_cast<float>(grid.samplesX - 1);
    go.AddComponent<engine::TerrainCollider>(engine::TerrainCollider::Def{
        grid.samplesX, grid.samplesZ, std::move(grid.heights), {span, span}});
    return go;
}

}  // namespace content
