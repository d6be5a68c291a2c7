// TerrainShape: the ground of the hunting scene as one height function, sampled
// into the grid that both the drawn mesh and the physics terrain are built from.
#pragma once

#include "engine/base/Color.h"
#include "engine/math/Math.h"
#include "engine/render/tools/MeshBuilder.h"

namespace content {

class TerrainShape {
public:
    // The ground is a square of kSize metres centred on the origin; animals wander
    // up to 200 m out on each axis, so the rim hills start beyond that.
    static constexpr float kSize = 600.0f;
    // 161 samples a side: 3.75 m cells, enough for the river's banks, a quarter of
    // the memory of a 321 grid.
    static constexpr int kSamples = 161;
    static constexpr float kCell = kSize / static_cast<float>(kSamples - 1);

    // Height of the ground in metres at a world point (y ignored). Defined
    // everywhere; outside the square it continues the rim.
    static float Height(float x, float z);
    // World position of the grid's first sample (the terrain object sits here).
    static engine::Vector3 GridOrigin() { return {-kSize * 0.5f, 0.0f, -kSize * 0.5f}; }
    // The sampled grid with the ground colouring; the drawn mesh and the collider
    // are both made from it, so what is drawn is what is hit.
    static engine::HeightfieldDef Grid();
    // Height the drawn and hit surface has between samples (the grid's triangles).
    static float GridHeight(const engine::HeightfieldDef& grid, float x, float z);

    // --- The river, in coordinates along and across the spawn diagonal ---
    // along = (x + z) / sqrt 2, across = (x - z) / sqrt 2 (the player stands at
    // negative across, the river runs behind the spawn line at positive across).
    static float Along(float x, float z);
    static float Across(float x, float z);
    static engine::Vector3 FromAlongAcross(float along, float across, float y = 0.0f);
    static float RiverCentre(float along);  // across coordinate of the river's middle
    static float RiverWaterLevel(float along);
    static constexpr float kRiverHalfWidth = 8.0f;   // flat bed either side of the middle
    static constexpr float kRiverBankWidth = 13.0f;  // slope from the bed up to the meadow
    static constexpr float kRiverDepth = 3.4f;
    // Horizontal distance from the river's middle line (approximate, across only).
    static float RiverDistance(float x, float z);

    // Vertex colour of the ground: grass with dry and lush patches, mud by the
    // water, bare rock on steep slopes.
    static engine::Color GroundColor(const engine::Vector3& position,
                                     const engine::Vector3& normal);
};

}  // namespace content
