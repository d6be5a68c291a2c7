/*
 * Shortens a mesh's index list with meshoptimizer, then copies out only the vertices that the
 * shorter list still uses. The AddLods overloads turn ratios into levels stored on the mesh, each
 * simplified from the full mesh and not from the level before, so errors don't build up from one
 * level to the next. The overload for many meshes either leaves each mesh a callback for later or
 * shares the work out over jobs.
 */
#include "engine/render/tools/MeshSimplifier.h"

#include <meshoptimizer.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/threads/JobBatch.h"

namespace engine {
namespace {

// An empty stream stays empty, so a mesh without colours, say, gives a result without them. Any
// other stream needs one element per position, because remap is indexed by the old vertex number.
template <class T>
std::vector<T> Remapped(const std::vector<T>& in, const std::vector<unsigned>& remap,
                        size_t count) {
    if (in.empty()) return {};
    std::vector<T> out(count);
    meshopt_remapVertexBuffer(out.data(), in.data(), in.size(), sizeof(T), remap.data());
    return out;
}

}  // namespace

MeshPtr MeshSimplifier::Simplify(const Mesh& mesh, float ratio, float error, Surface surface) {
    if (!mesh.IsValid() || mesh.indices.size() < 3 * 8) return nullptr;
    // Rounds down to whole triangles, since the target counts indices: 100 triangles at ratio 0.25
    // give 25 triangles, or 75 indices. The lower bound of 3 asks for at least one triangle.
    const size_t target =
        std::max<size_t>(3, static_cast<size_t>(std::clamp(ratio, 0.0f, 1.0f) *
                                                static_cast<float>(mesh.indices.size() / 3)) *
                                3);
    std::vector<unsigned> indices(mesh.indices.size());
    const float most = std::max(error, 0.0f);
    const size_t count =
        surface == Surface::Tiled
            ? meshopt_simplify(indices.data(), mesh.indices.data(), mesh.indices.size(),
                               &mesh.positions[0].x, mesh.positions.size(), sizeof(Vector3), target,
                               most, meshopt_SimplifyLockBorder, nullptr)
            : meshopt_simplifySloppy(indices.data(), mesh.indices.data(), mesh.indices.size(),
                                     &mesh.positions[0].x, mesh.positions.size(), sizeof(Vector3),
                                     target, most);
    // Zero means everything collapsed, and an unchanged count means nothing was saved; neither is
    // worth a level.
    if (count == 0 || count >= mesh.indices.size()) return nullptr;
    indices.resize(count);

    // Keep only the vertices the remaining triangles use, in the order they use them.
    std::vector<unsigned> remap(mesh.positions.size());
    const size_t vertices = meshopt_optimizeVertexFetchRemap(remap.data(), indices.data(),
                                                             indices.size(), mesh.positions.size());
    auto out = std::make_shared<Mesh>();
    out->name = mesh.name + "_lod";
    out->positions = Remapped(mesh.positions, remap, vertices);
    out->normals = Remapped(mesh.normals, remap, vertices);
    out->colors = Remapped(mesh.colors, remap, vertices);
    out->uvs = Remapped(mesh.uvs, remap, vertices);
    out->indices.resize(indices.size());
    meshopt_remapIndexBuffer(out->indices.data(), indices.data(), indices.size(), remap.data());
    out->MarkModified();
    return out;
}

void MeshSimplifier::AddLods(Mesh& mesh, std::initializer_list<LodDef> defs, Surface surface) {
    AddLods(mesh, std::span<const LodDef>(defs.begin(), defs.size()), surface);
}

void MeshSimplifier::AddLods(Mesh& mesh, std::span<const LodDef> defs, Surface surface) {
    mesh.lods.clear();
    mesh.makeLods = nullptr;
    size_t previous = mesh.triangleCount();
    for (const LodDef& d : defs) {
        MeshPtr lod = Simplify(mesh, d.ratio, d.error, surface);
        // Measured against the last level kept, not the last one tried: after 1000 triangles, 800
        // is kept (4000 against 4000) but 801 is skipped.
        if (!lod || lod->triangleCount() * 5 > previous * 4) continue;
        previous = lod->triangleCount();
        mesh.lods.push_back({std::move(lod), d.distance});
    }
}

void MeshSimplifier::AddLods(std::span<Mesh* const> meshes, std::initializer_list<LodDef> defs,
                             Surface surface, Timing timing) {
    if (timing == Timing::OnFirstUse) {
        // The defs outlive the call only as a copy.
        const std::vector<LodDef> copy(defs.begin(), defs.end());
        for (Mesh* mesh : meshes) {
            mesh->lods.clear();
            mesh->makeLods = [copy, surface](Mesh& m) { AddLods(m, copy, surface); };
        }
        return;
    }
    // A view of the caller's list that the jobs capture by reference, so it relies on Run
    // returning only after they finish.
    const std::span<const LodDef> levels(defs.begin(), defs.size());
    // A few threads: the meshes are small and many, and the sounds may still be
    // rendering beside this at start-up.
    JobBatch::Run(
        meshes.size(), [&](size_t i) { AddLods(*meshes[i], levels, surface); }, 8);
}

}  // namespace engine
