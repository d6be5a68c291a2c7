// The path query must give exactly what one RaycastAll per segment gives, however the
// chunks that cull it fall, and stop where the caller says.
#include <algorithm>
#include <cmath>
#include <map>
#include <random>

#include "tests/support/PhysicsFixture.h"

namespace physicstest {
namespace {

using engine::Physics;
using engine::RaycastHit;

// The bullet's prediction: steps of one metre at 790 m/s under gravity.
std::vector<Vector3> Trajectory(const Vector3& start, const Vector3& dir, int steps,
                                float speed = 790.0f) {
    const Vector3 g(0, -9.81f, 0);
    Vector3 v = engine::math::Normalize(dir) * speed, p = start;
    const float dt = 1.0f / speed;
    std::vector<Vector3> pts{p};
    for (int i = 0; i < steps; ++i) {
        p = p + v * dt + 0.5f * g * dt * dt;
        v += g * dt;
        pts.push_back(p);
    }
    return pts;
}

using HitSet = std::vector<std::pair<uint64_t, float>>;
HitSet Key(std::span<const RaycastHit> hits) {
    HitSet s;
    for (const RaycastHit& h : hits) s.emplace_back(h.collider->InstanceId(), h.distance);
    std::sort(s.begin(), s.end());
    return s;
}

class PathQueryTest : public PhysicsTest {
protected:
    std::vector<Vector3> path;
    // Something small or thin beside the arc at segment `i`, `off` metres to its side.
    void Near(int i, float off, int kind, std::mt19937& rng) {
        const Vector3 a = path[static_cast<size_t>(i)], b = path[static_cast<size_t>(i + 1)];
        const Vector3 d = engine::math::Normalize(b - a);
        Vector3 side = engine::math::Normalize(glm::cross(d, Vector3(0, 1, 0)));
        if (kind % 2) side = engine::math::Normalize(glm::cross(d, side));  // above or below
        std::uniform_real_distribution<float> u(0.0f, 1.0f);
        const Vector3 at = a + (b - a) * u(rng) + side * off;
        auto& go = Object("Thing" + std::to_string(i), at);
        switch (kind % 4) {
            case 0:
                // A pane 2 cm thick across the path, its edge `off` from the arc.
                go.transform().SetPosition(at + side * 0.5f);
                go.transform().SetRotation(engine::math::LookRotation(d));
                go.AddComponent<engine::BoxCollider>(
                    engine::BoxCollider::Def{.size = {1, 1, 0.02f}});
                break;
            case 1:
                go.AddComponent<engine::SphereCollider>(
                    engine::SphereCollider::Def{.radius = 0.03f});
                break;
            case 2:
                go.transform().SetEulerAngles({u(rng) * 360, u(rng) * 360, 0});
                go.AddComponent<engine::CapsuleCollider>(
                    engine::CapsuleCollider::Def{.radius = 0.02f, .height = 0.5f});
                break;
            default: {
                // A sphere whose surface grazes the arc within a millimetre.
                const float r = 0.2f;
                go.transform().SetPosition(a + (b - a) * 0.5f + side * (r + off * 0.05f));
                go.AddComponent<engine::SphereCollider>(engine::SphereCollider::Def{.radius = r});
                break;
            }
        }
    }
    void Compare(float segmentLength) {
        std::map<int, HitSet> fromQuery;
        Physics::PathQuery(
            path,
            [&](int seg, std::span<const RaycastHit> hits) {
                EXPECT_TRUE(fromQuery.find(seg) == fromQuery.end()) << "segment reported twice";
                EXPECT_TRUE(fromQuery.empty() || fromQuery.rbegin()->first < seg) << "out of order";
                fromQuery[seg] = Key(hits);
                return true;
            },
            engine::kDefaultRaycastLayers, engine::QueryTriggerInteraction::UseGlobal,
            segmentLength);
        std::vector<RaycastHit> hits;
        int withHits = 0;
        for (size_t i = 0; i + 1 < path.size(); ++i) {
            const Vector3 d = path[i + 1] - path[i];
            Physics::RaycastAll(path[i], d, hits,
                                segmentLength > 0 ? segmentLength : glm::length(d));
            const HitSet expected = Key(hits);
            auto it = fromQuery.find(static_cast<int>(i));
            const HitSet got = it == fromQuery.end() ? HitSet{} : it->second;
            ASSERT_EQ(got.size(), expected.size()) << "segment " << i;
            for (size_t k = 0; k < got.size(); ++k) {
                EXPECT_EQ(got[k].first, expected[k].first) << "segment " << i;
                EXPECT_EQ(got[k].second, expected[k].second) << "segment " << i;
            }
            withHits += expected.empty() ? 0 : 1;
        }
        EXPECT_GT(withHits, 20);  // the scene really is in the way
    }
};

TEST_F(PathQueryTest, TourGivesExactlyTheHitsOfOneCastPerSegment) {
    // Terrain rising under the far end of the shot, from a hilltop.
    const int n = 65;
    std::vector<float> h(static_cast<size_t>(n * n));
    for (int z = 0; z < n; ++z)
        for (int x = 0; x < n; ++x)
            h[static_cast<size_t>(z * n + x)] = 8.0f * std::sin(static_cast<float>(x) * 0.3f) *
                                                    std::cos(static_cast<float>(z) * 0.2f) +
                                                static_cast<float>(x) * 0.5f;
    Object("Ground", {-20, -40, -300})
        .AddComponent<engine::TerrainCollider>(
            engine::TerrainCollider::Def{n, n, std::move(h), {1200, 600}});
    path = Trajectory({0, 1, 0}, {1, 0.004f, 0.2f}, 1200);
    std::mt19937 rng(7);
    // Around every chunk boundary (chunks are 64 segments) and at random places.
    std::vector<int> at;
    for (int b = 64; b < 1200; b += 64)
        for (int k : {-1, 0, 1}) at.push_back(b + k);
    std::uniform_int_distribution<int> anywhere(0, 1198);
    for (int i = 0; i < 60; ++i) at.push_back(anywhere(rng));
    const float offsets[] = {0.0f, 0.005f, 0.015f, -0.01f, 0.04f, 0.2f};
    int k = 0;
    for (int i : at) Near(i, offsets[k % 6], k, rng), ++k;
    // A body of two parts astride the path, and a trigger that rays skip.
    auto& body = Object("Body", path[500] + Vector3(0, 0.3f, 0));
    body.AddComponent<engine::Rigidbody>(engine::Rigidbody::Def{.isKinematic = true});
    auto& part = scene().Create("Part");
    part.transform().SetParent(&body.transform(), false);
    part.transform().SetLocalPosition({0, -0.6f, 0});
    part.AddComponent<engine::BoxCollider>(engine::BoxCollider::Def{.size = {0.3f, 0.3f, 0.3f}});
    Box("Trigger", path[700], {1, 1, 1}).SetIsTrigger(true);
    Steps(1);
    Compare(0.0f);
    Compare(1.0f);
}

TEST_F(PathQueryTest, AStronglyCurvedPathIsCulledJustAsExactly) {
    // A slow shot bends half a metre away from each chunk's chord: the swept boxes
    // must be widened by that much.
    path = Trajectory({0, 30, 0}, {1, 0.3f, 0}, 600, 80.0f);
    std::mt19937 rng(11);
    const float offsets[] = {0.0f, 0.01f, -0.02f, 0.05f};
    int k = 0;
    for (int i = 3; i < 595; i += 9) Near(i, offsets[k % 4], k, rng), ++k;
    Floor(400.0f);
    // A small heightfield peak whose tip the arc just clips, 10 cm under it.
    const Vector3 tip = path[300] + Vector3(0, 0.1f, 0);
    Object("Peak", tip - Vector3(2, 3, 2))
        .AddComponent<engine::TerrainCollider>(
            engine::TerrainCollider::Def{3, 3, {0, 0, 0, 0, 3, 0, 0, 0, 0}, {4.0f, 4.0f}});
    Steps(1);
    Compare(0.0f);
    Compare(3.0f);  // rays reaching well past the next point
}

TEST_F(PathQueryTest, APathThatLeavesTheWorldAndComesBackStillFindsEverything) {
    // A lob: up far above everything there is, and back down among things again. The
    // chunks high in the air are past the bounds of the world; those on the way down
    // are not, nor are the few that straddle its edge.
    path = Trajectory({0, 1, 0}, {1, 1, 0.1f}, 560, 60.0f);
    int landing = 0;
    while (landing + 1 < static_cast<int>(path.size()) &&
           !(path[static_cast<size_t>(landing)].y < 20.0f && landing > 100))
        ++landing;
    ASSERT_LT(landing + 60, static_cast<int>(path.size()) - 1);
    std::mt19937 rng(5);
    const float offsets[] = {0.0f, 0.005f, -0.01f, 0.03f};
    int k = 0;
    for (int i = 2; i < 30; i += 3) Near(i, offsets[k % 4], k, rng), ++k;
    for (int i = landing; i < landing + 60; i += 2) Near(i, offsets[k % 4], k, rng), ++k;
    Steps(1);
    Compare(0.0f);
    Compare(1.0f);
}

TEST_F(PathQueryTest, StopsAtTheSegmentWhoseCallbackSaysSo) {
    path = Trajectory({0, 0, 0}, {0, 0, 1}, 300);
    for (int i : {50, 120, 200})
        Box("Wall" + std::to_string(i), path[static_cast<size_t>(i)], {2, 2, 0.1f});
    std::vector<int> seen;
    const int stopped = Physics::PathQuery(path, [&](int seg, std::span<const RaycastHit> hits) {
        EXPECT_EQ(hits.size(), 1u);
        seen.push_back(seg);
        return seen.size() < 2;
    });
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(stopped, seen.back());
    EXPECT_EQ(Physics::PathQuery(path, [](int, std::span<const RaycastHit>) { return true; }), -1);
    // Degenerate input: nothing to do.
    std::vector<Vector3> one{{0, 0, 0}};
    EXPECT_EQ(Physics::PathQuery(one, [](int, std::span<const RaycastHit>) { return false; }), -1);
    std::vector<Vector3> still(10, Vector3(0, 0, 50));
    EXPECT_EQ(Physics::PathQuery(still, [](int, std::span<const RaycastHit>) { return false; }),
              -1);
}

}  // namespace
}  // namespace physicstest
