// Rays against every shape, the terrain, several colliders at once, layers and triggers.
#include <algorithm>
#include <cmath>

#include "engine/physics/Collision.h"
#include "engine/physics/MeshCollider.h"
#include "tests/support/PhysicsFixture.h"

namespace physicstest {
namespace {

using engine::Physics;
using engine::QueryTriggerInteraction;
using engine::RaycastHit;

// Both boxes lie on the ray, so the nearer one has to win. A box of size 2 centred at z = 10 has
// its front face at z = 9, which gives the distance, the point and a normal facing back towards
// the origin.
TEST_F(PhysicsTest, TourRaycastFindsTheNearestColliderAndReportsTheSurface) {
    Box("Near", {0, 0, 10}, {2, 2, 2});
    Box("Far", {0, 0, 20}, {2, 2, 2});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.gameObject()->name(), "Near");
    EXPECT_NEAR(hit.distance, 9.0f, 1e-4f);
    EXPECT_NEAR(hit.point.z, 9.0f, 1e-4f);
    EXPECT_NEAR(hit.normal.z, -1.0f, 1e-5f);
    // No body was attached here, so the hit is expected to carry an empty rigidbody.
    EXPECT_FALSE(hit.rigidbody);
    EXPECT_EQ(hit.transform(), &hit.gameObject()->transform());
    // This overload takes the length where the hit would go. At 8.9 the ray ends 0.1 short of the
    // face at z = 9, so a length that was ignored would show up here.
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 8.9f));
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, -1}, hit));
}

// One row of the shape table. The test puts the shape at (3, 1, 2), and the numbers in the rows
// are worked out from that place, so moving the object means working them all out again.
struct ShapeCase {
    const char* name;
    int shape;  // 0 box, 1 sphere, 2 capsule y, 3 capsule x, 4 convex mesh, 5 concave mesh
    Vector3 origin, direction;
    // Measured in world units along the normalized direction.
    float distance;
    // Unit length, in world space, pointing out of the surface.
    Vector3 normal;
};

// Joins the physics fixture with a table row, so each row runs as a test of its own with a fresh
// fixture.
class ShapeRayTest : public PhysicsTest, public ::testing::WithParamInterface<ShapeCase> {};

// A unit cube's triangles, front faces outwards (cross(b - a, c - a) points out).
engine::MeshCollider::Def CubeMesh(bool convex) {
    engine::MeshCollider::Def d;
    // The bits of i choose the corner: bit 0 gives x, bit 1 gives y and bit 2 gives z. Corner 5 is
    // binary 101, which makes (1, -1, 1). The quads below rely on this numbering.
    for (int i = 0; i < 8; ++i)
        d.vertices.push_back(
            {(i & 1) ? 1.0f : -1.0f, (i & 2) ? 1.0f : -1.0f, (i & 4) ? 1.0f : -1.0f});
    // Each row walks round one face in the order that makes it point outwards. For {0, 2, 3, 1}
    // the edges from corner 0 are (0, 2, 0) and (2, 2, 0); their cross product is (0, 0, -4),
    // which points out of the z = -1 face. Reversing a row would turn that face inwards.
    const uint32_t quads[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4},
                                  {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
    for (const auto& q : quads) {
        // The quad is split along its first diagonal. Both triangles start at q[0] and keep the
        // order of the row, so they face the same way.
        d.indices.insert(d.indices.end(), {q[0], q[1], q[2], q[0], q[2], q[3]});
    }
    // The same triangles serve both mesh kinds, so the two mesh rows differ in nothing but this
    // flag and their rays.
    d.convex = convex;
    return d;
}

// Builds the shape the row asks for, casts the row's ray and compares distance, point, normal and
// object. The row's name is added to each failure message because all shapes share these lines.
TEST_P(ShapeRayTest, HitsAtTheExpectedPointAndNormal) {
    const ShapeCase& c = GetParam();
    auto& go = Object("Shape", {3, 1, 2});
    go.transform().SetEulerAngles(
        {0, 90, 0});  // turned: the tests must not depend on axes lining up
    // A number without a case would leave the object without a collider, and the raycast below
    // would then fail.
    switch (c.shape) {
        case 0:
            go.AddComponent<engine::BoxCollider>(engine::BoxCollider::Def{.size = {2, 2, 2}});
            break;
        case 1:
            go.AddComponent<engine::SphereCollider>(engine::SphereCollider::Def{.radius = 1.0f});
            break;
        case 2:
            // The height includes the round caps: 3 reaches 1.5 above the centre at y = 1, so the
            // top is at 2.5 and a ray from y = 10 travels 7.5.
            go.AddComponent<engine::CapsuleCollider>(
                engine::CapsuleCollider::Def{.radius = 0.5f, .height = 3.0f, .direction = 1});
            break;
        case 3:
            // Along local x, which the 90° turn lays along world -z.
            go.AddComponent<engine::CapsuleCollider>(
                engine::CapsuleCollider::Def{.radius = 0.5f, .height = 3.0f, .direction = 0});
            break;
        case 4:
            go.AddComponent<engine::MeshCollider>(CubeMesh(true));
            break;
        case 5:
            go.AddComponent<engine::MeshCollider>(CubeMesh(false));
            break;
    }
    RaycastHit hit;
    // Stops the test on a miss, since the checks below read fields that a hit has to fill in.
    ASSERT_TRUE(Physics::Raycast(c.origin, c.direction, hit, 100.0f)) << c.name;
    EXPECT_NEAR(hit.distance, c.distance, 1e-3f) << c.name;
    // Built from the distance in the table and not from hit.distance, so the reported point is
    // checked independently of the reported distance.
    const Vector3 expected = c.origin + engine::math::Normalize(c.direction) * c.distance;
    EXPECT_NEAR(glm::length(hit.point - expected), 0.0f, 1e-3f) << c.name;
    // The length of the difference covers all three components at once, so a normal that leans
    // sideways fails too.
    EXPECT_NEAR(glm::length(hit.normal - c.normal), 0.0f, 1e-3f) << c.name;
    EXPECT_EQ(hit.gameObject(), &go) << c.name;
}

// The distances come from the shape's place. For the sphere off centre, y = 1.6 is 0.6 above the
// centre, so the surface is sqrt(1 - 0.36) = 0.8 in front of it, at z = 1.2. From z = -8 that is
// 9.2, and the normal is (0, 0.6, -0.8). The capsule along x reaches 1.5 towards -z, to z = 0.5,
// which is 10.5 from z = -10.
INSTANTIATE_TEST_SUITE_P(
    Shapes, ShapeRayTest,
    ::testing::Values(
        ShapeCase{"box from the side", 0, {-10, 1, 2}, {1, 0, 0}, 12.0f, {-1, 0, 0}},
        ShapeCase{"box from above", 0, {3, 10, 2}, {0, -1, 0}, 8.0f, {0, 1, 0}},
        ShapeCase{"sphere", 1, {3, 1, -8}, {0, 0, 1}, 9.0f, {0, 0, -1}},
        ShapeCase{"sphere off centre", 1, {3, 1.6f, -8}, {0, 0, 1}, 10.0f - 0.8f, {0, 0.6f, -0.8f}},
        ShapeCase{"capsule side", 2, {-10, 1, 2}, {1, 0, 0}, 12.5f, {-1, 0, 0}},
        ShapeCase{"capsule cap", 2, {3, 10, 2}, {0, -1, 0}, 7.5f, {0, 1, 0}},
        ShapeCase{"capsule along x", 3, {3, 1, -10}, {0, 0, 1}, 10.5f, {0, 0, -1}},
        ShapeCase{"convex mesh", 4, {3, 10, 2}, {0, -1, 0}, 8.0f, {0, 1, 0}},
        ShapeCase{"concave mesh", 5, {-10, 1, 2}, {1, 0, 0}, 12.0f, {-1, 0, 0}}),
    [](const auto& info) {
        // GoogleTest accepts letters, digits and underscores in these names and needs them to be
        // unique, so the spaces of the row names are replaced.
        std::string n = info.param.name;
        std::replace(n.begin(), n.end(), ' ', '_');
        return n;
    });

// Terrain: a tilted plane (height = 0.25 x) plus a bump, on a 33 × 33 grid over 64 m.
engine::TerrainCollider& MakeTerrain(engine::GameObject& go) {
    // 33 points span 32 cells, which over 64 m makes cells of 2 m; that is the 2.0f in the height
    // formula. Heights are stored row by row, with x running fastest. The bump at (16, 16) is 32 m
    // in from both edges, the middle of the grid.
    const int n = 33;
    std::vector<float> h(static_cast<size_t>(n * n));
    for (int z = 0; z < n; ++z)
        for (int x = 0; x < n; ++x)
            h[static_cast<size_t>(z * n + x)] =
                0.25f * static_cast<float>(x) * 2.0f + ((x == 16 && z == 16) ? 3.0f : 0.0f);
    return go.AddComponent<engine::TerrainCollider>(
        engine::TerrainCollider::Def{n, n, std::move(h), {64.0f, 64.0f}});
}

// Placing the object at -32 in x and z brings the middle of the grid, and so the bump, to world x
// = 0, z = 0.
TEST_F(PhysicsTest, TerrainIsHitWhereSampleHeightSaysAndFromAboveOnly) {
    auto& go = Object("Ground", {-32, -5, -32});
    auto& terrain = MakeTerrain(go);
    // A plane part: height -5 + 0.25 (x + 32).
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({-10, 50, 10}, {0, -1, 0}, hit));
    // x = -10 is 22 m in from the edge at -32, so the height is -5 + 5.5 = 0.5. The spot is far
    // enough from the bump to lie on the plain slope.
    EXPECT_NEAR(hit.point.y, -5.0f + 0.25f * 22.0f, 1e-3f);
    EXPECT_NEAR(terrain.SampleHeight(-10, 10), hit.point.y, 1e-4f);
    // The surface y = 0.25 x has the upward normal (-0.25, 1, 0) before normalizing.
    const Vector3 n = engine::math::Normalize(Vector3(-0.25f, 1, 0));
    EXPECT_NEAR(glm::length(hit.normal - n), 0.0f, 1e-4f);
    EXPECT_EQ(hit.gameObject(), &go);
    // The bump, sampled all around it, agrees with the rays.
    for (float x = -3.0f; x <= 3.0f; x += 0.37f)
        for (float z = -3.0f; z <= 3.0f; z += 0.41f) {
            // Steps of 0.37 and 0.41 do not land on the 2 m grid lines, so the rays fall inside
            // the cells. The bump slopes down over one cell on each side, and the range of 3 m
            // goes past that onto the plane.
            ASSERT_TRUE(Physics::Raycast({x, 50, z}, {0, -1, 0}, hit));
            EXPECT_NEAR(hit.point.y, terrain.SampleHeight(x, z), 1e-3f) << x << "," << z;
        }
    // From below the ground a ray passes up through it.
    EXPECT_FALSE(Physics::Raycast({0, -20, 0}, {0, 1, 0}, 100.0f));
    // A slanted long ray meets the slope.
    ASSERT_TRUE(Physics::Raycast({-30, 20, 0}, {1, -1, 0}, hit));
    // The ray drops one metre for each metre along x and meets the slope at x = -10.4, y = 0.4.
    // The check uses the hit's own x and z, so it holds wherever the ray lands.
    EXPECT_NEAR(hit.point.y, terrain.SampleHeight(hit.point.x, hit.point.z), 1e-3f);
    // Outside the grid there is nothing.
    EXPECT_FALSE(Physics::Raycast({100, 50, 0}, {0, -1, 0}, 200.0f));
}

// Shallow rays over waves can cross the surface more than once. Each ray is walked in small steps
// against SampleHeight, to show that the reported hit is the first crossing and that a miss really
// stayed above the ground.
TEST_F(PhysicsTest, SlantedRaysMeetBumpyTerrainAtTheFirstCrossing) {
    // 41 points over 120 m make cells of 3 m, and the object at -60 centres the grid on the
    // origin.
    const int n = 41;
    std::vector<float> h(static_cast<size_t>(n * n));
    for (int z = 0; z < n; ++z)
        for (int x = 0; x < n; ++x)
            h[static_cast<size_t>(z * n + x)] = 4.0f * std::sin(static_cast<float>(x) * 0.9f) *
                                                std::cos(static_cast<float>(z) * 0.6f);
    auto& terrain = Object("Hills", {-60, 0, -60})
                        .AddComponent<engine::TerrainCollider>(
                            engine::TerrainCollider::Def{n, n, std::move(h), {120.0f, 120.0f}});
    // A fixed seed gives the same sequence of numbers in each run, so a failing ray number can be
    // looked up again.
    uint32_t seed = 99;
    auto rnd = [&] {
        // The unsigned arithmetic wraps at 32 bits, which is well defined and needed here.
        seed = seed * 1664525u + 1013904223u;
        // Dropping 8 bits leaves 24, and 16777216 is 2 to the 24th, so the result is at least 0
        // and below 1 and fits a float exactly.
        return static_cast<float>(seed >> 8) / 16777216.0f;
    };
    int hits = 0;
    for (int i = 0; i < 400; ++i) {
        // The waves rise to 4 at most and the rays start between y = 6 and 10, so none begins
        // under the ground. x and z stay within 50 of the middle, inside the grid edge at 60.
        const Vector3 o((rnd() - 0.5f) * 100, 6 + rnd() * 4, (rnd() - 0.5f) * 100);
        // Before normalizing, y lies between -0.05 and -0.35, so each ray goes down, many of them
        // at a shallow angle.
        const Vector3 d =
            engine::math::Normalize(Vector3(rnd() - 0.5f, -0.05f - rnd() * 0.3f, rnd() - 0.5f));
        RaycastHit hit;
        if (!Physics::Raycast(o, d, hit, 80.0f)) {
            // Then the ray stays above the ground as far as it goes over the grid.
            for (float t = 0; t < 80.0f; t += 0.05f) {
                const Vector3 p = o + d * t;
                // Stops 1 m inside the grid edge, beyond which there is no ground to compare with.
                if (std::fabs(p.x) > 59 || std::fabs(p.z) > 59) break;
                // The small allowance covers rounding where a ray just grazes the surface.
                ASSERT_GT(p.y, terrain.SampleHeight(p.x, p.z) - 1e-3f) << i;
            }
            continue;
        }
        ++hits;
        EXPECT_NEAR(hit.point.y, terrain.SampleHeight(hit.point.x, hit.point.z), 2e-3f) << i;
        EXPECT_GT(hit.normal.y, 0.0f);
        // Ends 0.05 before the hit, where the ray is still expected to be above the ground. A dip
        // below it earlier means that a nearer crossing was passed over.
        for (float t = 0; t < hit.distance - 0.05f; t += 0.05f) {
            const Vector3 p = o + d * t;
            ASSERT_GT(p.y, terrain.SampleHeight(p.x, p.z) - 1e-3f)
                << "ray " << i << " crossed earlier";
        }
    }
    // Without this the test could pass with hardly any hits; more than half of the 400 rays have
    // to land.
    EXPECT_GT(hits, 200);
}

// Five slabs, 2 apart and 1 thick, have their tops at y = 0.5, 2.5, 4.5, 6.5 and 8.5, with terrain
// far below.
TEST_F(PhysicsTest, RaycastAllReportsEveryStackedColliderOnce) {
    std::vector<RaycastHit> hits;
    for (int i = 0; i < 5; ++i)
        Box("Slab" + std::to_string(i), {0, static_cast<float>(i) * 2.0f, 0}, {4, 1, 4});
    auto& go = Object("Ground", {-32, -30, -32});
    MakeTerrain(go);
    // Five slabs and the terrain make six, so a collider reported for both its top and its bottom
    // would break the count.
    EXPECT_EQ(Physics::RaycastAll({0.5f, 30, 0.5f}, {0, -1, 0}, hits), 6);
    std::vector<float> ds;
    for (const auto& h : hits) ds.push_back(h.distance);
    // The distances are sorted first, so the test does not depend on the order of the results. The
    // terrain is the farthest and ends up last, outside the loop below.
    std::sort(ds.begin(), ds.end());
    for (int i = 0; i < 5; ++i)
        EXPECT_NEAR(ds[static_cast<size_t>(i)], 30.0f - (8.5f - 2.0f * i), 1e-4f);
    // Shorter rays see fewer; the same vector is reused.
    EXPECT_EQ(Physics::RaycastAll({0.5f, 30, 0.5f}, {0, -1, 0}, hits, 26.0f), 3);
    // The tops at 21.5, 23.5 and 25.5 are within 26, and the next one at 27.5 is not. A size of 3
    // also shows that the six earlier hits are gone from the vector.
    EXPECT_EQ(hits.size(), 3u);
}

TEST_F(PhysicsTest, LayerMasksFilterAndIgnoreRaycastIsSkippedByDefault) {
    auto& a = Box("Ignored", {0, 0, 5}, {1, 1, 1});
    a.gameObject().SetLayer(engine::kIgnoreRaycastLayer);
    auto& b = Box("Nine", {0, 0, 10}, {1, 1, 1});
    b.gameObject().SetLayer(9);
    RaycastHit hit;
    // No mask is given, so the nearer box on the ignored layer is passed over and the one behind
    // it is found.
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.gameObject()->name(), "Nine");
    // The mask is the default set with layer 9 taken out. One box is outside the default set and
    // the other is on layer 9, so nothing is left to hit.
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 100.0f,
                                  ~(1u << 9) & engine::kDefaultRaycastLayers));
    // With all layers allowed, the nearer box counts again and comes first.
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 100.0f, engine::kAllLayers));
    EXPECT_EQ(hit.gameObject()->name(), "Ignored");
    std::vector<RaycastHit> hits;
    // RaycastAll follows the same default mask: one box without a mask, both with all layers.
    EXPECT_EQ(Physics::RaycastAll({0, 0, 0}, {0, 0, 1}, hits), 1);
    EXPECT_EQ(Physics::RaycastAll({0, 0, 0}, {0, 0, 1}, hits, 100.0f, engine::kAllLayers), 2);
    // Layers are read when the ray is cast.
    b.gameObject().SetLayer(engine::kIgnoreRaycastLayer);
    // Both boxes are now on the ignored layer, and no step was run after the change.
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100.0f));
}

// The trigger stands in front of the solid box, so the name of the hit tells whether triggers were
// counted.
TEST_F(PhysicsTest, TriggersFollowTheQueryPolicy) {
    auto& t = Box("Trigger", {0, 0, 5}, {1, 1, 1});
    t.SetIsTrigger(true);
    Box("Solid", {0, 0, 10}, {1, 1, 1});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.gameObject()->name(), "Solid");
    // A policy given in the call wins over the general setting, which still passes over triggers
    // here.
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 100.0f, engine::kDefaultRaycastLayers,
                                 QueryTriggerInteraction::Collide));
    EXPECT_EQ(hit.gameObject()->name(), "Trigger");
    // Changes what calls without a policy of their own do, as the next raycast shows.
    Physics::SetQueriesHitTriggers(true);
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.gameObject()->name(), "Trigger");
    // The reverse case: the general setting now counts triggers, and the call's own Ignore still
    // wins.
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 100.0f, engine::kDefaultRaycastLayers,
                                 QueryTriggerInteraction::Ignore));
    EXPECT_EQ(hit.gameObject()->name(), "Solid");
}

TEST_F(PhysicsTest, RayStartingInsideAColliderDoesNotReportIt) {
    // Reaches 2 from the origin on each side, so rays from the origin start inside it.
    Box("Around", {0, 0, 0}, {4, 4, 4});
    Object("Ball", {0, 0, 10}).AddComponent<engine::SphereCollider>();
    Object("Pill", {0, 0, -10}).AddComponent<engine::CapsuleCollider>();
    RaycastHit hit;
    // The ray leaves the box through its face at z = 2, and that exit is not a hit; the ball
    // beyond it is.
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.gameObject()->name(), "Ball");
    ASSERT_TRUE(Physics::Raycast({0, 0, 10}, {0, 0, -1}, hit));  // from the ball's centre
    EXPECT_EQ(hit.gameObject()->name(), "Around");
    // From z = 10 to the box face at z = 2 is 8.
    EXPECT_NEAR(hit.distance, 8.0f, 1e-4f);
    ASSERT_TRUE(Physics::Raycast({0, 0, -10}, {0, 0, 1}, hit));  // from inside the capsule
    EXPECT_EQ(hit.gameObject()->name(), "Around");
    // On the surface going in: reported at distance 0.
    ASSERT_TRUE(Physics::Raycast({0, 0, 2}, {0, 0, -1}, hit));
    EXPECT_EQ(hit.gameObject()->name(), "Around");
    EXPECT_NEAR(hit.distance, 0.0f, 1e-6f);
    std::vector<RaycastHit> hits;
    // RaycastAll leaves out the surrounding box as well. The capsule is behind the origin, so the
    // ball is the one hit.
    EXPECT_EQ(Physics::RaycastAll({0, 0, 0}, {0, 0, 1}, hits), 1);
}

// A zero direction, a zero length and a negative length all miss although a box stands ahead. The
// last line is the counterpart: a very short direction and an infinite length still make a valid
// ray.
TEST_F(PhysicsTest, DegenerateRaysHitNothing) {
    Box("Box", {0, 0, 5}, {1, 1, 1});
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 0}, 100.0f));
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 0.0f));
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, -5.0f));
    EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1e-3f}, Physics::kInfinity));
}

TEST_F(PhysicsTest, DeactivatedAndDisabledCollidersLeaveTheWorld) {
    auto& box = Box("Box", {0, 0, 5}, {1, 1, 1});
    EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}));
    box.gameObject().SetActive(false);
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}));
    // A collider that is out of the world reports empty bounds, not its last ones.
    EXPECT_TRUE(box.bounds().empty());
    box.gameObject().SetActive(true);
    EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}));
    box.SetEnabled(false);
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}));
    box.SetEnabled(true);
    engine::Destroy(box.gameObject());
    // A frame runs after Destroy before the world is asked whether the collider is gone.
    eng.Frame(0.02);
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}));
    EXPECT_EQ(world().colliderCount(), 0);
}

TEST_F(PhysicsTest, MovedChildColliderIsHitAtItsNewPlaceAfterAStep) {
    auto& root = Object("Animal", {0, 0, 0});
    auto& bone = scene().Create("Bone");
    bone.transform().SetParent(&root.transform(), false);
    bone.transform().SetLocalPosition({0, 0, 10});
    bone.AddComponent<engine::SphereCollider>(engine::SphereCollider::Def{.radius = 0.5f});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 9.5f, 1e-4f);
    // The animation moves the bone and scales the animal: after a step the ray sees both.
    bone.transform().SetLocalPosition({0, 0, 20});
    root.transform().SetLocalScale(Vector3(2.0f));
    eng.Frame(0.02);
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    // The parent's scale of 2 doubles both the offset, 20 to 40, and the radius, 0.5 to 1, so the
    // near side is at 39.
    EXPECT_NEAR(hit.distance, 40.0f - 1.0f, 1e-3f);
    // The bounds must grow with the scale too: a world radius of 1 makes a width of 2.
    EXPECT_NEAR(bone.GetComponent<engine::SphereCollider>()->bounds().size().x, 2.0f, 1e-3f);
}

TEST_F(PhysicsTest, BoundsAreTheWorldBoxOfTheShape) {
    auto& box = Box("Box", {1, 2, 3}, {2, 4, 6});
    // The box is not turned, so its world bounds equal its own centre and full size.
    const auto b = box.bounds();
    EXPECT_NEAR(glm::length(b.center - Vector3(1, 2, 3)), 0.0f, 1e-4f);
    EXPECT_NEAR(glm::length(b.size() - Vector3(2, 4, 6)), 0.0f, 1e-3f);
}

}  // namespace
}  // namespace physicstest

namespace physicstest {
namespace {

// A collider skips its pose while its transform keeps its world version, so every
// way the pose can change must still reach it: its parent moved and the matrix made
// again before the step, the parent moved twice between steps, the collider moved
// itself, and standing still over several steps.
TEST_F(PhysicsTest, CollidersOnChildrenFollowEveryMoveOfTheirParents) {
    engine::GameObject& parent = Object("Parent", {0, 0, 10});
    engine::BoxCollider& box = Box("Child", {0, 0, 10}, {1, 1, 1});
    box.transform().SetParent(&parent.transform(), true);
    // The ray runs along z, so the origin's x and y choose the place that is tested. The box is 1
    // wide and the places used are at least 3 apart, so one ray cannot hit the box at two of them.
    auto hitAt = [](const Vector3& origin) { return Physics::Raycast(origin, {0, 0, 1}, 100.0f); };
    Steps(2);
    ASSERT_TRUE(hitAt({0, 0, 0}));

    // Moved, and the matrix made again before the step (as a frame's drawing does).
    parent.transform().SetPosition({5, 0, 10});
    (void)box.transform().localToWorldMatrix();
    Steps(1);
    // Both the old and the new place are checked, since a collider that stayed behind would still
    // answer at the old one.
    EXPECT_FALSE(hitAt({0, 0, 0})) << "left where the parent was";
    EXPECT_TRUE(hitAt({5, 0, 0})) << "followed the parent";

    Steps(3);  // standing still
    EXPECT_TRUE(hitAt({5, 0, 0}));
    (void)box.transform().localToWorldMatrix();
    // No step runs between the two moves, so the collider has to end at the second place, x = -9.
    parent.transform().SetPosition({-5, 0, 10});
    parent.transform().SetPosition({-9, 0, 10});
    Steps(1);
    EXPECT_TRUE(hitAt({-9, 0, 0})) << "two moves between steps";
    EXPECT_FALSE(hitAt({5, 0, 0}));

    // Moves the child itself while the parent stays at x = -9. The box reaches 0.5 up and down, so
    // a ray at height 0 has to miss once it is at y = 3.
    box.transform().SetLocalPosition({0, 3, 0});
    Steps(1);
    EXPECT_TRUE(hitAt({-9, 3, 0})) << "the collider itself moved";
    EXPECT_FALSE(hitAt({-9, 0, 0}));
}

}  // namespace
}  // namespace physicstest
