// The debug view: the wireframe of every collider, coloured by what it is.
#include "engine/physics/PhysicsDebugLines.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/MeshCollider.h"
#include "tests/support/PhysicsFixture.h"

namespace physicstest {
namespace {

using engine::PhysicsDebugLine;
using engine::PhysicsDebugLines;

// Counts the lines whose colour equals `c` exactly, with no tolerance. The tests tell shapes apart
// by this alone, so two categories sharing one colour would be counted together.
int CountColor(const std::vector<PhysicsDebugLine>& lines, const engine::Vector4& c) {
    int n = 0;
    for (const auto& l : lines) n += l.color == c ? 1 : 0;
    return n;
}

// Each category gets its own object, spaced 5 m apart along x, so that colour and position
// together identify a line. No step runs before Build, so it has to show colliders added since the
// last one.
TEST_F(PhysicsTest, TourDebugLinesDrawEveryShapeInItsColour) {
    Box("Static", {0, 0, 0}, {2, 2, 2});
    Box("Zone", {5, 0, 0}, {2, 2, 2}).SetIsTrigger(true);
    auto& body = Object("Body", {10, 0, 0});
    body.AddComponent<engine::SphereCollider>();
    body.AddComponent<engine::Rigidbody>(engine::Rigidbody::Def{.useGravity = false});
    Object("Walker", {15, 0, 0}).AddComponent<engine::CharacterController>();
    Object("Pill", {20, 0, 0}).AddComponent<engine::CapsuleCollider>();
    engine::MeshCollider::Def tri;
    tri.vertices = {{0, 0, 0}, {0, 0, 1}, {1, 0, 0}};
    tri.indices = {0, 1, 2};
    Object("Tri", {25, 0, 0}).AddComponent<engine::MeshCollider>(tri);
    Object("Ground", {-8, -5, -8})
        .AddComponent<engine::TerrainCollider>(
            engine::TerrainCollider::Def{3, 3, std::vector<float>(9, 0.0f), {16, 16}});
    std::vector<PhysicsDebugLine> lines;
    PhysicsDebugLines::Build(world(), lines);
    // A box has 12 edges and the zone is the only trigger, so the count is exact. The round shapes
    // below get only a lower bound, which leaves their number of segments free to change.
    EXPECT_EQ(CountColor(lines, PhysicsDebugLines::kTrigger), 12);
    EXPECT_GT(CountColor(lines, PhysicsDebugLines::kAwake), 30);
    EXPECT_GT(CountColor(lines, PhysicsDebugLines::kController), 30);
    // Static: box 12, capsule, triangle 3, terrain 2 × 3 + 2 × 2 + 4 diagonals... all green.
    EXPECT_GT(CountColor(lines, PhysicsDebugLines::kStatic), 12 + 30 + 3 + 12);
    // The static box's edges run between its corners.
    for (const auto& l : lines) {
        // Leaves only the static box, whose corners lie at ±1: the pill and the triangle are at x
        // = 20 and beyond, and the terrain lies at y = -5.
        if (l.color != PhysicsDebugLines::kStatic || l.from.x > 1.5f || l.from.y < -1.5f) continue;
        EXPECT_NEAR(glm::length(l.from - l.to), 2.0f, 1e-4f);
        EXPECT_NEAR(std::fabs(l.from.x), 1.0f, 1e-4f);
    }
    // The buffer is reused and refilled.
    PhysicsDebugLines::Build(world(), lines);
    // Taken from a buffer that was already full. If Build appended instead of refilling, the next
    // call would make it longer.
    const size_t n = lines.size();
    PhysicsDebugLines::Build(world(), lines);
    EXPECT_EQ(lines.size(), n);
}

TEST_F(PhysicsTest, DebugLinesOfBigTerrainsStayNearTheFocus) {
    // 257 samples over 1024 m give cells of 4 m, 65536 of them. Drawn whole, the terrain would far
    // exceed the 500 lines allowed below.
    const int n = 257;
    Object("Ground", {-512, 0, -512})
        .AddComponent<engine::TerrainCollider>(engine::TerrainCollider::Def{
            n, n, std::vector<float>(static_cast<size_t>(n * n), 0.0f), {1024, 1024}});
    std::vector<PhysicsDebugLine> lines;
    engine::PhysicsDebugLineOptions near;
    near.focus = {100, 0, 100};
    // A 20 m radius spans about 10 × 10 cells around the focus. The 25 m tolerance below is this
    // radius plus one 4 m cell and a little slack, as a cell may straddle the edge.
    near.meshRadius = 20.0f;
    PhysicsDebugLines::Build(world(), lines, near);
    EXPECT_GT(lines.size(), 50u);
    EXPECT_LT(lines.size(), 500u);
    for (const auto& l : lines) {
        EXPECT_NEAR(l.from.x, 100.0f, 25.0f);
        EXPECT_NEAR(l.from.z, 100.0f, 25.0f);
    }
}

}  // namespace
}  // namespace physicstest
