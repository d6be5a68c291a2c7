// TerrainShape: the ground of a place as one height function, sampled into the
// grid that both the drawn mesh and the physics terrain are built from.
#pragma once

#include "content/level/Place.h"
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

    // Holds on to `place`, which must outlive it (Place::For's places do).
    explicit TerrainShape(const Place& place) : place_(place) {}
    const Place& place() const { return place_; }

    // Height of the ground in metres at a world point (y ignored). Defined
    // everywhere; outside the square it continues the rim.
    float Height(float x, float z) const;
    // Where the hunter stands: the top of the vantage point (a stand's platform).
    engine::Vector3 Vantage() const;
    // World position of the grid's first sample (the terrain object sits here).
    static engine::Vector3 GridOrigin() { return {-kSize * 0.5f, 0.0f, -kSize * 0.5f}; }
    // The sampled grid with the ground colouring; the drawn mesh and the collider
    // are both made from it, so what is drawn is what is hit.
    engine::HeightfieldDef Grid() const;
    // Height the drawn and hit surface has between samples (the grid's triangles).
    static float GridHeight(const engine::HeightfieldDef& grid, float x, float z);

    // --- Coordinates along and across the spawn diagonal ---
    // along = (x + z) / sqrt 2, across = (x - z) / sqrt 2 (the hunter stands at
    // negative across; rivers run beyond the spawn line at positive across).
    static float Along(float x, float z);
    static float Across(float x, float z);
    static engine::Vector3 FromAlongAcross(float along, float across, float y = 0.0f);
    // Distance from (x, z) to the segment (x0, z0)-(x1, z1), metres.
    static float SegmentDistance(float x, float z, float x0, float z0, float x1, float z1);

    // --- Water ---
    bool HasRiver() const { return place_.water.kind == WaterKind::River; }
    bool HasLake() const { return place_.water.kind == WaterKind::Lake; }
    float RiverCentre(float along) const;  // across coordinate of the river's middle
    float RiverWaterLevel(float along) const;
    static constexpr float kRiverHalfWidth = 8.0f;   // flat bed either side of the middle
    static constexpr float kRiverBankWidth = 13.0f;  // slope from the bed up to the meadow
    // Horizontal distance from the river's middle line (approximate, across only);
    // far off when the place has no river.
    float RiverDistance(float x, float z) const;
    // The lake's shore as a distance: 0 at the centre, 1 on the shoreline, more
    // beyond; far off when the place has no lake.
    float LakeDistance(float x, float z) const;
    static constexpr float kLakeLevel = -0.3f;  // metres
    // Metres from the nearest water's edge (negative inside it); far off when dry.
    float ShoreDistance(float x, float z) const;

    // Vertex colour of the ground: the place's grass with dry and lush patches,
    // mud by the water, bare rock on steep slopes; `speckle` adds the grain that
    // breaks up neighbouring vertices (a picture painted from afar does without).
    engine::Color GroundColor(const engine::Vector3& position, const engine::Vector3& normal,
                              bool speckle = true) const;

private:
    float Land(float x, float z) const;  // before the water is cut in
    const Place& place_;
};

}  // namespace content
