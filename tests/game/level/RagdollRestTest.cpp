// A corpse comes to rest once it lies, and never in mid-air.
#include "game/level/RagdollRest.h"

#include "engine/physics/Rigidbody.h"
#include "tests/support/PhysicsFixture.h"

namespace physicstest {
namespace {

class RagdollRestTest : public PhysicsTest {
protected:
    engine::Rigidbody& Corpse(const Vector3& at, const Vector3& velocity) {
        auto& go = Object("Corpse", at);
        go.AddComponent<engine::BoxCollider>();
        auto& body = go.AddComponent<engine::Rigidbody>();
        body.SetVelocity(velocity);
        go.AddComponent<RagdollRest>();
        return body;
    }
};

TEST_F(RagdollRestTest, ItRestsOnTheGroundAndNeverAtTheTopOfAFlight) {
    Floor();
    // Flung up by a hit, it comes to the top of its flight when it may rest by the clock.
    const float up = 9.81f * 1.6f;
    engine::Rigidbody& flung = Corpse({0, 0.5f, 0}, {0, up, 0});
    engine::Rigidbody& lying = Corpse({5, 0.5f, 0}, {0, 0, 0});
    Steps(100);  // 2 s: the top was 0.4 s ago
    EXPECT_TRUE(lying.IsSleeping());
    Steps(150);
    EXPECT_NEAR(flung.transform().position().y, 0.5f, 0.05f) << "back on the ground";
    EXPECT_TRUE(flung.IsSleeping());
}

}  // namespace
}  // namespace physicstest
