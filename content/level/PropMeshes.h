// PropMeshes: the low-poly prototypes of the scenery (three tree species and a dead
// tree, bushes, rocks, grass tufts, reeds), each built once with its base on y = 0 and placed many
// times.
#pragma once

#include <array>

#include "engine/render/resources/Mesh.h"

namespace content {

enum class PropKind {
    Acacia,
    Conifer,
    Broadleaf,
    DeadTree,
    Bush,
    Rock,
    Boulder,
    GrassTuft,
    Reed,
    kCount
};

class PropMeshes {
public:
    // Builds every prototype; a few thousand vertices in all.
    PropMeshes();

    const engine::Mesh& Get(PropKind kind) const { return *meshes_[static_cast<int>(kind)]; }
    // Rocks and boulders draw with the stone material, the rest with the foliage one.
    static bool IsStone(PropKind kind) {
        return kind == PropKind::Rock || kind == PropKind::Boulder;
    }
    static bool IsTree(PropKind kind) {
        return kind == PropKind::Acacia || kind == PropKind::Conifer ||
               kind == PropKind::Broadleaf || kind == PropKind::DeadTree;
    }
    // Grass and reeds: many, small, drawn without shadows.
    static bool IsBlade(PropKind kind) {
        return kind == PropKind::GrassTuft || kind == PropKind::Reed;
    }
    // Trunk radius and height of a tree at scale 1 (its collider), in metres.
    static float TrunkRadius(PropKind kind);
    static float TrunkHeight(PropKind kind);
    // Radius of the sphere that stands in for a stone at scale 1.
    static float StoneRadius(PropKind kind);

private:
    std::array<engine::MeshPtr, static_cast<int>(PropKind::kCount)> meshes_;
};

}  // namespace content
