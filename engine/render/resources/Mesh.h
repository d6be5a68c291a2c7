// Mesh: triangle geometry on the CPU (positions, normals, colours, uvs, 32-bit
// indices). Shared between renderers through shared_ptr; the renderer uploads it
// on first use and again whenever its version changes.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Bounds.h"
#include "engine/base/Color.h"
#include "engine/math/Math.h"

namespace engine {

class Mesh {
public:
    std::string name;

    // Every attribute array is either empty or as long as positions. Missing
    // normals draw as facing up, missing colours as white, missing uvs as (0, 0).
    std::vector<Vector3> positions;
    std::vector<Vector3> normals;
    std::vector<Color> colors;
    std::vector<Vector2> uvs;
    // Triangles, three indices each. Front faces wind so that
    // cross(b - a, c - a) points out of the surface (clockwise seen from the front,
    // as the coordinate system is left-handed).
    std::vector<uint32_t> indices;

    // Simpler stand-ins for far off, nearest first: beyond `distance` metres (as
    // seen through a 60 degree view; a zoomed view scales it) the renderer draws
    // `mesh` instead. MeshSimplifier::AddLods makes them.
    struct Lod {
        std::shared_ptr<Mesh> mesh;
        float distance;
    };
    std::vector<Lod> lods;
    // Stand-ins asked for but not made yet (MeshSimplifier::Timing::OnFirstUse): the
    // frame planner runs this, once, before it first picks this mesh's detail.
    std::function<void(Mesh&)> makeLods;

    size_t vertexCount() const { return positions.size(); }
    size_t triangleCount() const { return indices.size() / 3; }
    const Bounds& bounds() const { return bounds_; }

    void RecalculateBounds();
    // Area-weighted smooth normals from the triangles.
    void RecalculateNormals();
    // Call after editing the arrays: recomputes the bounds and makes the
    // renderer upload the mesh again.
    void MarkModified();
    uint64_t version() const { return version_; }

    // Empty attribute arrays are fine; mismatched lengths or indices out of range
    // are not and would read past the arrays on the GPU.
    bool IsValid() const;

private:
    Bounds bounds_ = Bounds::Empty();
    uint64_t version_ = 1;
};

using MeshPtr = std::shared_ptr<Mesh>;

}  // namespace engine
