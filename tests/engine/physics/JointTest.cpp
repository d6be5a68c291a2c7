// Ragdoll joints: bodies tied together fall as one and keep their limits.
#include <cmath>

#include "engine/physics/CharacterJoint.h"
#include "engine/physics/HingeJoint.h"
#include "tests/support/PhysicsFixture.h"

namespace physicstest {
namespace {

using engine::CharacterJoint;
using engine::HingeJoint;
using engine::Rigidbody;

class JointTest : public PhysicsTest {
protected:
    // A capsule bone lying along x from `start`, `length` long, as a ragdoll part.
    Rigidbody& Bone(const std::string& name, engine::Transform* parent, const Vector3& start,
                    float length) {
        auto& go = scene().Create(name);
        if (parent) go.transform().SetParent(parent, false);
        go.transform().SetPosition(start);
        go.AddComponent<engine::CapsuleCollider>(engine::CapsuleCollider::Def{
            .center = {length * 0.5f, 0, 0}, .radius = 0.15f, .height = length, .direction = 0});
        return go.AddComponent<Rigidbody>(Rigidbody::Def{.mass = 2.0f});
    }
};

TEST_F(JointTest, TourAThreeBodyRagdollFallsAndStaysConnected) {
    Floor();
    // Pelvis, thigh and shin in a row, the way a corpse template nests its bones.
    auto& pelvis = Bone("Pelvis", nullptr, {0, 3, 0}, 1.0f);
    auto& thigh = Bone("Thigh", &pelvis.transform(), {1, 3, 0}, 1.0f);
    auto& shin = Bone("Shin", &thigh.transform(), {2, 3, 0}, 1.0f);
    auto& hip = thigh.gameObject().AddComponent<CharacterJoint>();
    hip.SetConnectedBody(&pelvis);
    auto& knee = shin.gameObject().AddComponent<HingeJoint>();
    knee.SetConnectedBody(&thigh);
    knee.SetAxis({0, 0, 1});
    knee.SetUseLimits(true);
    knee.SetLimits({-90.0f, 0.0f});
    thigh.AddForce({0, 0, 6}, engine::ForceMode::Impulse);  // fall twisted
    Steps(1);
    EXPECT_EQ(world().jointCount(), 2);
    EXPECT_EQ(world().bodyCount(), 3);
    for (int i = 0; i < 250; ++i) {
        Steps(1);
        // Each joint's pivot stays where both of its bones say it is.
        const Vector3 hipOnPelvis = pelvis.transform().TransformPoint({1, 0, 0});
        const Vector3 kneeOnThigh = thigh.transform().TransformPoint({1, 0, 0});
        ASSERT_LT(glm::length(hipOnPelvis - thigh.transform().position()), 0.05f) << "step " << i;
        ASSERT_LT(glm::length(kneeOnThigh - shin.transform().position()), 0.05f) << "step " << i;
    }
    // It came down and lies on the floor.
    for (Rigidbody* rb : {&pelvis, &thigh, &shin}) {
        EXPECT_LT(rb->worldCenterOfMass().y, 0.5f);
        EXPECT_GT(rb->worldCenterOfMass().y, 0.0f);
    }
    EXPECT_GE(knee.angle(), -90.0f - 3.0f);
    EXPECT_LE(knee.angle(), 0.0f + 3.0f);
}

TEST_F(JointTest, HingeToTheWorldSwingsWithinItsLimits) {
    auto& door = scene().Create("Door");
    door.transform().SetPosition({0, 1, 0});
    door.AddComponent<engine::BoxCollider>(
        engine::BoxCollider::Def{.center = {0.5f, 0, 0}, .size = {1, 2, 0.1f}});
    auto& rb = door.AddComponent<Rigidbody>(Rigidbody::Def{.useGravity = false});
    auto& hinge = door.AddComponent<HingeJoint>();
    hinge.SetAxis({0, 1, 0});
    hinge.SetUseLimits(true);
    hinge.SetLimits({-30.0f, 30.0f});
    rb.AddTorque({0, 0.8f, 0}, engine::ForceMode::Impulse);
    float widest = 0.0f;
    for (int i = 0; i < 200; ++i) {
        Steps(1);
        widest = std::max(widest, std::fabs(hinge.angle()));
        ASSERT_LT(glm::length(door.transform().position() - Vector3(0, 1, 0)), 0.05f);
    }
    EXPECT_GT(widest, 20.0f);
    EXPECT_LT(widest, 34.0f);
}

TEST_F(JointTest, AJointWaitsForItsBodiesAndLeavesWithThem) {
    auto& a = Bone("A", nullptr, {0, 0, 0}, 1.0f);
    auto& bObj = scene().Create("B");
    bObj.transform().SetPosition({1, 0, 0});
    bObj.SetActive(false);
    auto& b = bObj.AddComponent<Rigidbody>();
    auto& j = a.gameObject().AddComponent<CharacterJoint>();
    j.SetConnectedBody(&b);
    Steps(1);
    EXPECT_EQ(world().jointCount(), 0);
    bObj.SetActive(true);
    Steps(1);
    EXPECT_EQ(world().jointCount(), 1);
    bObj.SetActive(false);
    Steps(1);
    EXPECT_EQ(world().jointCount(), 0);
    bObj.SetActive(true);
    j.SetEnabled(false);
    Steps(1);
    EXPECT_EQ(world().jointCount(), 0);
    j.SetEnabled(true);
    Steps(1);
    EXPECT_EQ(world().jointCount(), 1);
    // Its connected body destroyed, the joint goes slack instead of pinning A to the world.
    engine::Destroy(bObj);
    Steps(2);
    EXPECT_EQ(world().jointCount(), 0);
    const Vector3 before = a.transform().position();
    Steps(20);
    EXPECT_LT(a.transform().position().y, before.y - 0.1f);
}

}  // namespace
}  // namespace physicstest
