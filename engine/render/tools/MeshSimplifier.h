// MeshSimplifier: simpler stand-ins of a mesh for drawing far away, made with the
// meshoptimizer library. The low-poly props are flat-shaded (no vertex is shared
// between faces), so the simplifier clusters vertices by position rather than
// collapsing edges, which would find every edge a seam and keep them all. Smooth
// surfaces cut into tiles (the ground) collapse edges instead and keep their rim,
// so neighbouring tiles at different detail still meet without a crack.
#pragma once

#include <initializer_list>
#include <span>

#include "engine/render/resources/Mesh.h"

namespace engine {

class MeshSimplifier {
public:
    struct LodDef {
        float ratio;     // share of the triangles to keep, 0..1
        float distance;  // metres (at a 60 degree view) beyond which it is drawn
        float error;     // most the surface may move, as a share of the mesh's size
    };

    enum class Surface {
        Faceted,  // flat-shaded parts: cluster vertices by position
        Tiled,    // one smooth sheet whose rim meets other tiles: collapse edges, keep the rim
    };

    // A copy with about `ratio` of the triangles whose surface moves by at most
    // `error` of the mesh's size; unused vertices are dropped. Null when nothing
    // could be removed (tiny meshes), so callers keep the original.
    static MeshPtr Simplify(const Mesh& mesh, float ratio, float error = 0.02f,
                            Surface surface = Surface::Faceted);

    // Fills mesh.lods from `defs` (nearest first), skipping levels that would not
    // save at least a fifth of the triangles of the level before.
    static void AddLods(Mesh& mesh, std::initializer_list<LodDef> defs,
                        Surface surface = Surface::Faceted);

    // When the stand-ins are made: now, or the first time a frame is planned with the
    // mesh in it, for a renderer that may never draw one (headless, where a frame is
    // planned only when somebody asks what it held). What is drawn is the same.
    enum class Timing { Now, OnFirstUse };
    // Now for a renderer that draws, else on first use.
    static Timing TimingFor(bool rendererDrawsPixels) {
        return rendererDrawsPixels ? Timing::Now : Timing::OnFirstUse;
    }

    // The same for many meshes at once, shared out over worker threads (a level's
    // ground tiles and scenery chunks: most of its build time when done one by
    // one). The meshes must be distinct and nothing else may touch them meanwhile.
    // On first use each mesh makes its own, on the thread that plans the frame.
    static void AddLods(std::span<Mesh* const> meshes, std::initializer_list<LodDef> defs,
                        Surface surface = Surface::Faceted, Timing timing = Timing::Now);

private:
    static void AddLods(Mesh& mesh, std::span<const LodDef> defs, Surface surface);
};

}  // namespace engine
