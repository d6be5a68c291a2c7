/*
 * Builds the scene objects for a place's plants, stones and water. Create sorts the scattered
 * props into groups by ground chunk and kind of draw, adding trunk and stone colliders on the way,
 * then merges each filled group into one mesh on its own object under "Props". Coarser copies are
 * requested in one call once the merged meshes exist. The water surface is a separate object with
 * a mesh from RiverMesh or LakeMesh, and the vantage point's build comes last.
 */
#include "content/level/Scenery.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "content/level/PropMeshes.h"
#include "content/level/PropScatter.h"
#include "content/level/TerrainShape.h"
#include "content/level/VantageProps.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/RenderSubsystem.h"
#include "engine/render/components/MeshRenderer.h"
#include "engine/render/resources/Material.h"
#include "engine/render/tools/MeshBuilder.h"
#include "engine/render/tools/MeshSimplifier.h"
#include "game/core/PhysicsLayersAndTags.h"

namespace content {
namespace {

using engine::Color;
using engine::GameObject;
using engine::MaterialPtr;
using engine::Vector3;
namespace math = engine::math;

// Rounded down: if the land's size is no multiple of the chunk side, the leftover strip falls to
// the last chunks through the clamp in ChunkOf.
constexpr int kChunks = static_cast<int>(TerrainShape::kSize / Scenery::kChunkSize);

// Numbers the chunks row by row along z. A point 160 m in from the low edge is at 160 / 75, so
// index 2 on that axis. The clamp puts positions beyond the land into a border chunk, which keeps
// the index inside the group list.
int ChunkOf(const Vector3& p) {
    auto axis = [](float v) {
        return std::clamp(static_cast<int>((v + TerrainShape::kSize * 0.5f) / Scenery::kChunkSize),
                          0, kChunks - 1);
    };
    return axis(p.z) * kChunks + axis(p.x);
}

engine::MeshPtr RiverMesh(const TerrainShape& land) {
    // A strip along the river's middle line, wide enough to tuck its edges under the
    // banks; the bed below shows through where it is shallow.
    auto mesh = std::make_shared<engine::Mesh>();
    mesh->name = "River";
    const float half = TerrainShape::kRiverHalfWidth + TerrainShape::kRiverBankWidth * 0.75f;
    const float limit = TerrainShape::kSize * 0.5f;
    const WaterDef& w = land.place().water;
    // Multiples of 5 are exact in a float, so both ends are sampled: 177 rows before the test
    // below drops those off the land.
    for (float along = -440.0f; along <= 440.0f; along += 5.0f) {
        const float centre = land.RiverCentre(along);
        const Vector3 a = TerrainShape::FromAlongAcross(along, centre - half);
        const Vector3 b = TerrainShape::FromAlongAcross(along, centre + half);
        const Vector3 m = TerrainShape::FromAlongAcross(along, centre);
        // Rows up to 10 m outside are kept and their vertices clamped to the border, so the water
        // reaches the land's edge instead of stopping up to a step short.
        if (std::abs(m.x) > limit + 10.0f || std::abs(m.z) > limit + 10.0f) continue;
        const float y = land.RiverWaterLevel(along);
        const Vector3 row[3] = {a, m, b};
        for (int i = 0; i < 3; ++i) {
            mesh->positions.push_back(
                {std::clamp(row[i].x, -limit, limit), y, std::clamp(row[i].z, -limit, limit)});
            mesh->normals.push_back(math::kUp);
            // Each row is bank, middle, bank. The index code below counts on these three vertices
            // in this order.
            mesh->colors.push_back(i == 1 ? w.deep : w.shallow);
        }
    }
    const uint32_t rows = static_cast<uint32_t>(mesh->positions.size() / 3);
    // Written as r + 1 < rows because rows is unsigned: with no rows, rows - 1 would wrap round to
    // a huge count.
    for (uint32_t r = 0; r + 1 < rows; ++r) {
        for (uint32_t c = 0; c < 2; ++c) {
            // The i pair lies on this row, the j pair on the next, three vertices further on. For
            // r = 2 and c = 1 they are 7, 8, 10 and 11.
            const uint32_t i0 = r * 3 + c, i1 = i0 + 1, j0 = i0 + 3, j1 = j0 + 1;
            for (auto [a, b, d] : {std::array<uint32_t, 3>{i0, j0, j1}, {i0, j1, i1}}) {
                // Wind every triangle to face up (cross(b - a, c - a) out of the surface).
                const Vector3 n = math::Cross(mesh->positions[b] - mesh->positions[a],
                                              mesh->positions[d] - mesh->positions[a]);
                // The loop variable is a copy, so the swap reorders this triangle alone.
                if (n.y < 0.0f) std::swap(b, d);
                mesh->indices.insert(mesh->indices.end(), {a, b, d});
            }
        }
    }
    mesh->MarkModified();
    return mesh;
}

engine::MeshPtr LakeMesh(const TerrainShape& land) {
    // A flat disc reaching a little past the shore, its rim under the banks; deep in
    // the middle, shallow toward the edge.
    const WaterDef& w = land.place().water;
    auto mesh = std::make_shared<engine::Mesh>();
    mesh->name = "Lake";
    constexpr int kSegments = 40;
    // With a radiusX of 40 m the rim lies at 46 m.
    const float reach = 1.15f;
    mesh->positions.push_back({w.x, TerrainShape::kLakeLevel, w.z});
    mesh->normals.push_back(math::kUp);
    mesh->colors.push_back(w.deep);
    for (int i = 0; i < kSegments; ++i) {
        const float a = static_cast<float>(i) / kSegments * 2.0f * math::kPi;
        mesh->positions.push_back({w.x + std::cos(a) * w.radiusX * reach, TerrainShape::kLakeLevel,
                                   w.z + std::sin(a) * w.radiusZ * reach});
        mesh->normals.push_back(math::kUp);
        mesh->colors.push_back(w.shallow);
    }
    for (uint32_t i = 0; i < kSegments; ++i) {
        // Vertex 0 is the centre and 1 to 40 the rim. The modulo closes the fan: the last segment,
        // i = 39, joins vertex 40 to vertex 1.
        uint32_t b = 1 + i, d = 1 + (i + 1) % kSegments;
        const Vector3 n = math::Cross(mesh->positions[b] - mesh->positions[0],
                                      mesh->positions[d] - mesh->positions[0]);
        // Going round from +x toward +z makes the cross product point down, so the swap is what
        // turns the disc's triangles upward.
        if (n.y < 0.0f) std::swap(b, d);
        mesh->indices.insert(mesh->indices.end(), {0u, b, d});
    }
    mesh->MarkModified();
    return mesh;
}

void Water(engine::Scene& scene, const TerrainShape& land) {
    // A place without water gets no object at all. Where both tests hold, the river wins in the
    // choices below.
    if (!land.HasRiver() && !land.HasLake()) return;
    GameObject& go = scene.Create(land.HasRiver() ? "River" : "Lake");
    go.SetLayer(Layers::Water);
    auto& water = go.AddComponent<engine::MeshRenderer>();
    water.mesh = land.HasRiver() ? RiverMesh(land) : LakeMesh(land);
    water.sharedMaterial = engine::Material::Create(Color(0.75f, 0.9f, 1.0f, 0.82f));
    water.sharedMaterial->name = "Water";
    water.sharedMaterial->transparent = true;
}

}  // namespace

void Scenery::Create(engine::Scene& scene, const TerrainShape& land) {
    // Must stay alive until the merge below, because the merge items hold pointers to these
    // prototypes.
    const PropMeshes meshes;
    const std::vector<PropPlacement> props = PropScatter::Scatter(land);

    MaterialPtr foliage = engine::Material::Create();
    foliage->name = "Foliage";
    MaterialPtr stone = engine::Material::Create();
    stone->name = "Stone";

    // Merge by chunk and kind of draw: plants, stones, and grass, which throws no
    // shadow (a tuft's would be a few texels of the map, and a share of its cost).
    enum Group { kPlants, kStones, kGrass, kGroups };
    // One flat list with three slots per chunk. Slots that stay empty cost no scene object, as the
    // second loop skips them.
    std::vector<std::vector<engine::MergeItem>> groups(
        static_cast<size_t>(kChunks * kChunks * kGroups));
    GameObject& colliders = scene.Create("PropColliders");
    colliders.SetTag(Tags::Scene);
    colliders.SetLayer(Layers::Terrain);
    for (const PropPlacement& p : props) {
        const bool isStone = PropMeshes::IsStone(p.kind);
        const int group = isStone ? kStones : PropMeshes::IsBlade(p.kind) ? kGrass : kPlants;
        // Chunk 5 with stones gives 5 * 3 + 1 = 16; the loop below gets them back as 16 % 3 = 1
        // and 16 / 3 = 5. Both places must keep the same formula.
        const size_t g = static_cast<size_t>(ChunkOf(p.position) * kGroups + group);
        groups[g].push_back(
            {&meshes.Get(p.kind),
             math::TRS(p.position, math::Euler(0.0f, p.yaw, 0.0f), Vector3(p.scale)), p.tint});
        // Trunks and stones stop bullets and animals; foliage, bushes and grass do not.
        if (PropMeshes::IsTree(p.kind)) {
            // The capsule's centre is half its height above the prop's base, so it starts where
            // the trunk does, including the small sink given at placement. Height and radius
            // follow the prop's scale like the mesh.
            const float h = PropMeshes::TrunkHeight(p.kind) * p.scale;
            colliders.AddComponent<engine::CapsuleCollider>(
                engine::CapsuleCollider::Def{.center = p.position + Vector3(0.0f, h * 0.5f, 0.0f),
                                             .radius = PropMeshes::TrunkRadius(p.kind) * p.scale,
                                             .height = h});
        } else if (isStone) {
            // The centre sits 0.45 r above the base, so the sphere is partly buried: with r = 1 m
            // it rises 1.45 m and reaches 0.55 m below.
            const float r = PropMeshes::StoneRadius(p.kind) * p.scale;
            colliders.AddComponent<engine::SphereCollider>(engine::SphereCollider::Def{
                .center = p.position + Vector3(0.0f, r * 0.45f, 0.0f), .radius = r});
        }
    }

    // Borrowed pointers: the renderers hold the meshes, which must still be there when AddLods
    // runs.
    std::vector<engine::Mesh*> chunkMeshes;
    GameObject& root = scene.Create("Props");
    root.SetTag(Tags::Scene);
    root.SetLayer(Layers::Terrain);
    for (size_t g = 0; g < groups.size(); ++g) {
        if (groups[g].empty()) continue;
        const int group = static_cast<int>(g % kGroups);
        const bool isStone = group == kStones;
        static constexpr const char* kNames[kGroups] = {"Plants_", "Stones_", "Grass_"};
        GameObject& chunk = scene.Create(kNames[group] + std::to_string(g / kGroups));
        chunk.SetTag(Tags::Scene);
        chunk.SetLayer(Layers::Terrain);
        chunk.transform().SetParent(&root.transform(), false);
        auto& r = chunk.AddComponent<engine::MeshRenderer>();
        r.mesh = engine::MeshBuilder::Merge(groups[g]);
        r.mesh->name = chunk.name();
        chunkMeshes.push_back(r.mesh.get());
        // Grass shares the foliage material with the plants; it has its own group only for the
        // shadow and detail flags below.
        r.sharedMaterial = isStone ? stone : foliage;
        r.castShadows = group != kGrass;
        r.smallDetail = group == kGrass;
        r.neverMoves = true;
    }

    // Far chunks draw a clustered copy: the surface moves by about a metre
    // (a few pixels at that range, in the haze), the triangle count drops by about half.
    // Without pixels they are made only if somebody asks what a frame held.
    const auto* render = engine::Engine::Current().Find<engine::RenderSubsystem>();
    // The render subsystem may be absent; the null test then passes false, just as for a run that
    // draws no pixels.
    engine::MeshSimplifier::AddLods(
        chunkMeshes, {{0.5f, 150.0f, 0.008f}, {0.25f, 280.0f, 0.016f}},
        engine::MeshSimplifier::Surface::Faceted,
        engine::MeshSimplifier::TimingFor(render && render->drawsPixels()));

    // Comes after the coarser copies are set up, so the water mesh is not among them and keeps its
    // full shape at any distance.
    Water(scene, land);
    VantageProps::Create(scene, land);
}

}  // namespace content
