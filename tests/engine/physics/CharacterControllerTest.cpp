// The character controller: ground, slopes, walls, ledges and its callbacks.
#include <cmath>

#include "engine/physics/CharacterController.h"
#include "engine/physics/ControllerColliderHit.h"
#include "tests/support/PhysicsFixture.h"

namespace physicstest {
namespace {

using engine::CharacterController;
using engine::CollisionFlags;

class HitRecorder : public engine::Component {
public:
    std::vector<engine::ControllerColliderHit> hits;
    void OnControllerColliderHit(const engine::ControllerColliderHit& h) override {
        hits.push_back(h);
    }
};

class ControllerTest : public PhysicsTest {
protected:
    // A controller 2 m tall with radius 0.5 whose feet are at `feet`.
    CharacterController& Walker(const Vector3& feet) {
        auto& go = Object("Walker", feet);
        return go.AddComponent<CharacterController>(CharacterController::Def{.center = {0, 1, 0}});
    }
    float Feet(const CharacterController& cc) { return cc.transform().position().y; }
    // Walks `steps` moves of `perMove` with some gravity, one fixed step apart.
    void Walk(CharacterController& cc, const Vector3& perMove, int steps) {
        for (int i = 0; i < steps; ++i) {
            cc.Move(perMove + Vector3(0, -0.1f, 0));
            Steps(1);
        }
    }
    // A heightfield slope rising along +x at `degrees`, 100 m square, centred on the origin.
    engine::TerrainCollider& Slope(float degrees) {
        const int n = 51;
        const float cell = 2.0f, rise = std::tan(degrees * engine::math::kDeg2Rad);
        std::vector<float> h(static_cast<size_t>(n * n));
        for (int z = 0; z < n; ++z)
            for (int x = 0; x < n; ++x)
                h[static_cast<size_t>(z * n + x)] = static_cast<float>(x) * cell * rise;
        auto& go = Object("Slope", {-50, 0, -50});
        return go.AddComponent<engine::TerrainCollider>(
            engine::TerrainCollider::Def{n, n, std::move(h), {100.0f, 100.0f}});
    }
};

TEST_F(ControllerTest, TourFallsLandsAndReportsGroundOnlyWhenStanding) {
    Floor();
    auto& cc = Walker({0, 3, 0});
    auto& rec = cc.gameObject().AddComponent<HitRecorder>();
    Steps(1);  // deltaTime is that of a frame from now on
    EXPECT_EQ(cc.Move({0, -1, 0}), CollisionFlags::None);
    EXPECT_FALSE(cc.isGrounded());
    EXPECT_NEAR(Feet(cc), 2.0f, 1e-4f);
    EXPECT_NEAR(cc.velocity().y, -1.0f / engine::Time::deltaTime(), 1e-2f);
    EXPECT_TRUE(rec.hits.empty());
    const CollisionFlags f = cc.Move({0, -5, 0});
    EXPECT_TRUE(engine::HasFlag(f, CollisionFlags::Below));
    EXPECT_TRUE(cc.isGrounded());
    // It stands skinWidth above the floor.
    EXPECT_NEAR(Feet(cc), cc.skinWidth(), 0.01f);
    ASSERT_FALSE(rec.hits.empty());
    EXPECT_GT(rec.hits.back().normal.y, 0.99f);
    EXPECT_EQ(rec.hits.back().collider->gameObject().name(), "Floor");
    EXPECT_NEAR(rec.hits.back().moveDirection.y, -1.0f, 1e-5f);
    // Standing still it still feels the ground; lifted into the air it does not.
    cc.Move({0, 0, 0});
    EXPECT_TRUE(cc.isGrounded());
    cc.Move({0, 1, 0});
    EXPECT_FALSE(cc.isGrounded());
}

TEST_F(ControllerTest, WalksUpAGentleSlopeOfTerrain) {
    auto& slope = Slope(15.0f);
    auto& cc = Walker({-20, 10, 0});
    Walk(cc, {0, -1, 0}, 20);
    ASSERT_TRUE(cc.isGrounded());
    Walk(cc, {0.2f, 0, 0}, 150);  // 30 m along +x
    const Vector3 p = cc.transform().position();
    EXPECT_NEAR(p.x, 10.0f, 0.5f);
    EXPECT_TRUE(cc.isGrounded());
    // On the slope the capsule's lowest point is a little above the ground (skin, and
    // the cap touching the slope uphill of its centre).
    const float ground = slope.SampleHeight(p.x, p.z);
    EXPECT_GT(Feet(cc), ground - 0.01f);
    EXPECT_LT(Feet(cc), ground + 0.3f);
}

TEST_F(ControllerTest, LandsOnASlopeKeepingItsSkinFromTheSurface) {
    for (float degrees : {0.0f, 10.0f, 25.0f, 40.0f}) {
        auto& slope = Slope(degrees);
        for (float x : {-13.0f, -2.9f, 7.0f}) {  // on cells, edges and corners of the grid
            auto& cc = Walker({x, 90, 1.0f + x * 0.1f});
            for (int i = 0; i < 5; ++i) cc.Move({0, -30, 0});
            ASSERT_TRUE(cc.isGrounded()) << degrees << " at " << x;
            // The lower cap's centre sits radius + skin from the plane of the slope (the
            // skin is kept along the motion, so it shrinks with the slope's cosine).
            const Vector3 p = cc.transform().position();
            const Vector3 cap = p + Vector3(0, 0.5f, 0);
            const float t = std::tan(degrees * engine::math::kDeg2Rad);
            const float planeY = slope.SampleHeight(cap.x, cap.z);
            const float distance = (cap.y - planeY) / std::sqrt(1.0f + t * t);
            const float cosine = 1.0f / std::sqrt(1.0f + t * t);
            EXPECT_NEAR(distance, 0.5f + cc.skinWidth() * cosine, 0.002f) << degrees << " at " << x;
            eng.world().DestroyImmediate(cc.gameObject());
        }
        eng.world().DestroyImmediate(slope.gameObject());
    }
}

TEST_F(ControllerTest, AControllerBelowTheGroundIsPutBackOnTop) {
    auto& slope = Slope(30.0f);
    auto& cc = Walker({5, 0, 0});  // the ground is some 31 m above
    cc.Move({0, -0.1f, 0});
    EXPECT_TRUE(cc.isGrounded());
    const Vector3 cap = cc.transform().position() + Vector3(0, 0.5f, 0);
    const float cosine = std::cos(30.0f * engine::math::kDeg2Rad);
    const float distance = (cap.y - slope.SampleHeight(cap.x, cap.z)) * cosine;
    EXPECT_NEAR(distance, 0.5f + cc.skinWidth() * cosine, 0.002f);
    for (int i = 0; i < 10; ++i) cc.Move({0, -1, 0});
    EXPECT_TRUE(cc.isGrounded());
    EXPECT_GT(cc.transform().position().y, slope.SampleHeight(cap.x, cap.z) - 0.5f);
}

TEST_F(ControllerTest, DoesNotClimbASlopeSteeperThanItsLimit) {
    Slope(60.0f);
    Box("Foot", {-60, -0.5f, 0}, {20, 1, 100});  // flat ground below the slope's foot
    auto& cc = Walker({-52, 10, 0});
    Walk(cc, {0, -1, 0}, 20);
    ASSERT_TRUE(cc.isGrounded());
    const float start = Feet(cc);
    Walk(cc, {0.2f, 0, 0}, 100);
    EXPECT_LT(Feet(cc), start + 0.5f);
}

TEST_F(ControllerTest, IsStoppedByAWallAndSlidesAlongIt) {
    Floor();
    Box("Wall", {0, 2, 5}, {20, 4, 1});  // face at z = 4.5
    auto& cc = Walker({0, 0.08f, 0});
    auto& rec = cc.gameObject().AddComponent<HitRecorder>();
    Walk(cc, {0, 0, 0.3f}, 30);
    Vector3 p = cc.transform().position();
    EXPECT_LT(p.z, 4.5f - 0.5f + 1e-3f);
    EXPECT_GT(p.z, 4.5f - 0.5f - 0.12f);  // within the skin of the wall
    EXPECT_TRUE(engine::HasFlag(cc.collisionFlags(), CollisionFlags::Sides));
    EXPECT_TRUE(cc.isGrounded());
    bool sawWall = false;
    for (const auto& h : rec.hits) sawWall = sawWall || h.collider->gameObject().name() == "Wall";
    EXPECT_TRUE(sawWall);
    // Pushing diagonally into the wall slides along it.
    Walk(cc, {0.2f, 0, 0.2f}, 20);
    p = cc.transform().position();
    EXPECT_NEAR(p.x, 4.0f, 0.1f);
    EXPECT_LT(p.z, 4.0f + 1e-3f);
}

TEST_F(ControllerTest, StepsOverALowLedgeButNotATallOne) {
    Floor();
    Box("Kerb", {0, 0.1f, 3}, {10, 0.2f, 2});  // 0.2 m high: under the 0.3 m step offset
    Box("Wall", {0, 0.5f, 8}, {10, 1.0f, 2});  // 1 m high: a wall
    auto& cc = Walker({0, 0.08f, 0});
    Walk(cc, {0, -0.1f, 0}, 3);
    Walk(cc, {0, 0, 0.1f}, 40);  // to z = 4, onto the kerb
    EXPECT_NEAR(cc.transform().position().z, 4.0f, 0.05f);
    EXPECT_NEAR(Feet(cc), 0.2f + cc.skinWidth(), 0.03f);
    Walk(cc, {0, 0, 0.1f}, 40);
    EXPECT_LT(cc.transform().position().z, 7.0f - 0.5f + 1e-3f);
    EXPECT_LT(Feet(cc), 0.5f);
}

TEST_F(ControllerTest, RigidBodiesDoNotPushItButItBlocksThem) {
    Floor();
    auto& cc = Walker({0, 0.08f, 0});
    Walk(cc, {0, -0.1f, 0}, 2);
    const Vector3 before = cc.transform().position();
    auto& ball = Object("Ball", {-3, 1, 0});
    ball.AddComponent<engine::SphereCollider>(engine::SphereCollider::Def{.radius = 0.4f});
    auto& rb = ball.AddComponent<engine::Rigidbody>(
        engine::Rigidbody::Def{.mass = 50.0f, .useGravity = false});
    rb.SetVelocity({10, 0, 0});
    for (int i = 0; i < 30; ++i) {
        cc.Move({0, -0.05f, 0});
        Steps(1);
    }
    EXPECT_NEAR(glm::length(cc.transform().position() - before), 0.0f, 0.02f);
    EXPECT_LT(ball.transform().position().x, 0.0f);
}

TEST_F(ControllerTest, SimpleMoveFallsUnderGravityAndWalks) {
    Floor();
    auto& cc = Walker({0, 5, 0});
    for (int i = 0; i < 100; ++i) {
        cc.SimpleMove({1, 0, 0});
        Steps(1);
    }
    EXPECT_TRUE(cc.isGrounded());
    EXPECT_NEAR(cc.transform().position().x, 2.0f, 0.05f);
    EXPECT_NEAR(cc.velocity().x, 1.0f, 0.01f);
}

TEST_F(ControllerTest, ItsOwnChildCollidersNeverBlockItAndRaysSeeIt) {
    Floor();
    auto& cc = Walker({0, 0.08f, 0});
    auto& bone = scene().Create("Head");
    bone.transform().SetParent(&cc.transform(), false);
    bone.transform().SetLocalPosition({0, 1.5f, 0.6f});
    bone.AddComponent<engine::SphereCollider>(engine::SphereCollider::Def{.radius = 0.3f});
    Walk(cc, {0, 0, 0.1f}, 10);
    EXPECT_NEAR(cc.transform().position().z, 1.0f, 0.02f);
    engine::RaycastHit hit;
    ASSERT_TRUE(engine::Physics::Raycast({5, 1, 1}, {-1, 0, 0}, hit));
    EXPECT_EQ(hit.collider.Get(), &cc);
    EXPECT_NEAR(hit.distance, 4.5f, 0.01f);
}

TEST_F(ControllerTest, EntersTriggers) {
    Floor();
    auto& zone = Box("Zone", {0, 1, 3}, {4, 2, 2});
    zone.SetIsTrigger(true);
    auto& zoneRec = zone.gameObject().AddComponent<ContactRecorder>();
    auto& cc = Walker({0, 0.08f, 0});
    auto& ccRec = cc.gameObject().AddComponent<ContactRecorder>();
    Walk(cc, {0, 0, 0.1f}, 30);
    ASSERT_EQ(zoneRec.triggers.size(), 1u);
    EXPECT_EQ(zoneRec.triggers[0], "Walker");
    EXPECT_EQ(ccRec.triggers.size(), 1u);
    EXPECT_EQ(cc.transform().position().z > 2.9f, true);  // triggers do not block
}

TEST_F(ControllerTest, StaysOnBumpyTerrainUnderHeavyPressDown) {
    // Hills of ±3 m every 16 m, walked across with the animal's ever-growing press-down.
    const int n = 65;
    std::vector<float> h(static_cast<size_t>(n * n));
    for (int z = 0; z < n; ++z)
        for (int x = 0; x < n; ++x)
            h[static_cast<size_t>(z * n + x)] = 3.0f * std::sin(static_cast<float>(x) * 0.8f) *
                                                std::cos(static_cast<float>(z) * 0.7f);
    auto& terrain = Object("Hills", {-64, 0, -64})
                        .AddComponent<engine::TerrainCollider>(
                            engine::TerrainCollider::Def{n, n, std::move(h), {128.0f, 128.0f}});
    auto& cc = Walker({-40, 10, -30});
    cc.SetSlopeLimit(70.0f);
    float fall = 0.0f;
    for (int i = 0; i < 1500; ++i) {
        if (!cc.isGrounded()) fall -= 90.0f * 0.02f;
        cc.Move(Vector3(0.06f, fall * 0.02f, 0.04f));
        Steps(1);
        const Vector3 p = cc.transform().position();
        ASSERT_GT(p.y, terrain.SampleHeight(p.x, p.z) - 0.05f) << "step " << i;
    }
    EXPECT_GT(cc.transform().position().x, 40.0f);
}

}  // namespace
}  // namespace physicstest
