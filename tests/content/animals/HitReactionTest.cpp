// A hit that leaves an animal alive shows on it: the trunk jolts away from the
// shot on top of the clip and settles back exactly, and a wound stays on the
// bone that was hit; a killing hit leaves the flinch to the corpse.
#include "content/animals/HitReaction.h"

#include <gtest/gtest.h>

#include "content/animals/AnimalRig.h"
#include "content/animals/AnimalTemplates.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/level/DamageManager.h"
#include "game/level/Enemy.h"

namespace content {
namespace {

class HitReactionTest : public ::testing::Test {
protected:
    engine::Engine eng;
    engine::GameObject& animal =
        engine::Instantiate(AnimalTemplates::ForLevels()[0], {0, 0, 0}, engine::math::kIdentity);
    DamageManager& damage = *animal.GetComponent<DamageManager>();
    HitReaction& reaction = *animal.GetComponent<HitReaction>();

    void Frames(int n) {
        for (int i = 0; i < n; ++i) eng.Frame(1.0 / 60.0);
    }
    float Swing(const engine::Quaternion& a, const engine::Quaternion& b) const {
        return glm::degrees(2.0f * std::acos(std::min(std::abs(glm::dot(a, b)), 1.0f)));
    }
};

TEST_F(HitReactionTest, AWoundingHitJoltsTheTrunkAndLeavesAWound) {
    ASSERT_TRUE(reaction.body);
    engine::Transform& trunk = *reaction.body;
    engine::Transform* hitBone = &trunk;
    Frames(2);
    const int hp = damage.hp;
    const engine::Quaternion before = trunk.localRotation();

    const engine::Vector3 entry = trunk.position() + engine::Vector3(0.2f, 0.1f, 0.0f);
    damage.OnWounded.Invoke(entry, engine::math::kForward, hitBone);
    const engine::Transform* wound = trunk.Find("bullet_wound");
    ASSERT_NE(wound, nullptr) << "the wound hangs on the hit bone";
    EXPECT_LT(engine::math::Distance(wound->position(), entry), 1e-3f);
    Frames(4);  // near the jolt's peak
    EXPECT_GT(Swing(trunk.localRotation(), before), 5.0f);
    Frames(30);  // 0.57 s: over
    EXPECT_FALSE(reaction.flinching());
    // Back to what the clip (or the rest pose, where no clip keys it) says, not
    // left leaning by the offset.
    Frames(2);
    EXPECT_LT(Swing(trunk.localRotation(), before), 2.0f);
    EXPECT_EQ(damage.hp, hp) << "looks only";

    // More shots than marks: the count stops at maxWounds.
    for (int i = 0; i < reaction.maxWounds + 3; ++i)
        damage.OnWounded.Invoke(trunk.position(), engine::math::kForward, hitBone);
    int wounds = 0;
    for (const engine::Transform* c : trunk.children())
        wounds += c->gameObject().name() == "bullet_wound";
    EXPECT_EQ(wounds, reaction.maxWounds);
}

}  // namespace
}  // namespace content
