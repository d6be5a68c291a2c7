/*
 * Pins down the rotation conventions of the math helpers and the behaviour of parented transforms:
 * world poses worked out from local ones, refused cycles, and a world matrix with a version
 * number. The math tests need no engine. The others build small hierarchies in the fixture's scene
 * and read poses straight after each change, without running a frame.
 */
#include <gtest/gtest.h>

#include <functional>

#include "tests/support/EngineFixture.h"

using namespace engine;
using enginetest::EngineTest;

namespace {
void ExpectNear(const Vector3& a, const Vector3& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}
}  // namespace

TEST(MathConventions, RotationsFollowTheLeftHandedRules) {
    ExpectNear(math::Euler(0, 90, 0) * math::kForward, math::kRight);
    ExpectNear(math::Euler(90, 0, 0) * math::kForward, math::kDown);
    ExpectNear(math::Euler(0, 0, 90) * math::kRight, math::kUp);
    ExpectNear(math::LookRotation(math::kRight) * math::kForward, math::kRight);
    ExpectNear(math::LookRotation(math::kRight) * math::kUp, math::kUp);
    // A length of 1e-6 counts as no direction and gives zero, while 2e-5 is still stretched to
    // unit length, so the cutoff lies between the two.
    ExpectNear(math::Normalize(Vector3{1e-6f, 0, 0}), math::kZero);
    ExpectNear(math::Normalize(Vector3{0, 2e-5f, 0}), math::kUp);
}

TEST(MathConventions, EulerRoundTrip) {
    const Vector3 cases[] = {{10, 20, 30}, {0, 270, 0}, {300, 45, 5}, {89, 10, 0}};
    for (const Vector3& e : cases) {
        // Several angle triples describe one rotation, such as 270 and -90 about y, so the
        // rotations are compared and not the angles.
        Vector3 back = math::EulerAngles(math::Euler(e));
        EXPECT_LT(math::Angle(math::Euler(back), math::Euler(e)), 0.05f) << e.x << "," << e.y;
    }
    // The difference takes the short way round: from 350 to 10 is +20 across the wrap, not -340.
    EXPECT_FLOAT_EQ(math::DeltaAngle(350.0f, 10.0f), 20.0f);
    EXPECT_FLOAT_EQ(math::DeltaAngle(10.0f, 350.0f), -20.0f);
}

TEST_F(EngineTest, WorldAndLocalPoses) {
    auto& parent = scene().Create("P");
    auto& child = scene().Create("C");
    parent.transform().SetPosition({10, 0, 0});
    parent.transform().SetRotation(math::Euler(0, 90, 0));
    parent.transform().SetLocalScale({2, 2, 2});
    child.transform().SetParent(&parent.transform(), false);
    child.transform().SetLocalPosition({0, 0, 1});
    // Local (0, 0, 1) is scaled to (0, 0, 2), turned about y to (2, 0, 0), then shifted by the
    // parent's (10, 0, 0).
    ExpectNear(child.transform().position(), {12, 0, 0});
    ExpectNear(child.transform().forward(), math::kRight);
    ExpectNear(parent.transform().InverseTransformPoint({12, 0, 0}), {0, 0, 1});
    // Re-parenting keeps the world pose when asked to.
    child.transform().SetParent(nullptr, true);
    ExpectNear(child.transform().position(), {12, 0, 0});
    // With the parent gone, the child's own scale has to take over the factor 2 it used to
    // inherit.
    ExpectNear(child.transform().lossyScale(), {2, 2, 2});
    child.transform().LookAt(Vector3{12, 0, 10});
    ExpectNear(child.transform().forward(), math::kForward);
}

TEST_F(EngineTest, ParentingRefusesCycles) {
    auto& a = scene().Create("A");
    auto& b = scene().Create("B");
    b.transform().SetParent(&a.transform());
    // This would make each the parent of the other. The call must leave both links as they were.
    a.transform().SetParent(&b.transform());
    EXPECT_EQ(a.transform().parent(), nullptr);
    EXPECT_EQ(&b.transform().root(), &a.transform());
}

// The world matrix is kept between calls: every way a pose can change above or at
// a transform must show in it, and nothing else may change its version.
TEST_F(EngineTest, KeptWorldMatrixFollowsEveryMoveUpTheHierarchy) {
    auto& root = scene().Create("Root");
    auto& mid = scene().Create("Mid");
    auto& leaf = scene().Create("Leaf");
    auto& other = scene().Create("Other");
    mid.transform().SetParent(&root.transform(), false);
    leaf.transform().SetParent(&mid.transform(), false);
    leaf.transform().SetLocalPosition({0, 0, 1});
    Transform& t = leaf.transform();
    auto expectFresh = [&t](const char* what) {
        // Index 3 picks the translation out of the matrix, which has to agree with position().
        const Vector3 fromMatrix(t.localToWorldMatrix()[3]);
        ExpectNear(fromMatrix, t.position());
        EXPECT_GT(t.worldVersion(), 0u) << what;
    };
    expectFresh("start");
    const uint64_t still = t.worldVersion();
    EXPECT_EQ(t.worldVersion(), still) << "asking twice moves nothing";
    other.transform().SetPosition({5, 5, 5});
    EXPECT_EQ(t.worldVersion(), still) << "an unrelated object moved";

    struct Move {
        const char* what;
        std::function<void()> make;
    };
    // The moves build on one another, so their order matters: the root can only affect the leaf
    // while the middle still hangs below it. Re-parenting the middle to the other object keeps its
    // world pose, yet the version must change all the same.
    const Move moves[] = {
        {"root moved",
         [&] {
             root.transform().SetPosition({1, 2, 3});
         }},
        {"root turned", [&] { root.transform().SetRotation(math::Euler(0, 90, 0)); }},
        {"root scaled",
         [&] {
             root.transform().SetLocalScale({2, 2, 2});
         }},
        {"middle turned by Euler angles",
         [&] {
             mid.transform().SetLocalEulerAngles({0, 0, 30});
         }},
        {"middle re-parented", [&] { mid.transform().SetParent(&other.transform(), true); }},
        {"middle detached, local pose kept", [&] { mid.transform().SetParent(nullptr, false); }},
        {"leaf itself moved",
         [&] {
             t.Translate({0, 1, 0});
         }},
    };
    uint64_t last = t.worldVersion();
    for (const Move& m : moves) {
        m.make();
        // The version is asked for before the matrix is read again, so the query itself has to
        // notice the move.
        EXPECT_NE(t.worldVersion(), last) << m.what;
        expectFresh(m.what);
        last = t.worldVersion();
    }
    // A stale transform whose ancestor moves again is still stale, and still correct.
    root.transform().SetParent(&mid.transform(), true);
    mid.transform().SetPosition({-4, 0, 0});
    mid.transform().SetPosition({-8, 0, 0});
    expectFresh("two moves before asking");
}
