// Terrain: a place's ground object, drawn and hit from one height grid.
#pragma once

#include "content/level/TerrainShape.h"

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

namespace content {

class Terrain {
public:
    // The "Terrain" object (tag "scene", Terrain layer) with its mesh and collider,
    // tinted by the light of the place's mood.
    static engine::GameObject& Create(engine::Scene& scene, const TerrainShape& land);
    // Metres one repeat of the ground's detail texture covers.
    static constexpr float kDetailTile = 4.0f;
    // Grid cells a side of one drawn tile of the ground (20 cells: 75 m).
    static constexpr int kTileCells = 20;
};

}  // namespace content
