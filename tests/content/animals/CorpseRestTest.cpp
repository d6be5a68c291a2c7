// A real corpse on sloped ground comes to rest: every body asleep a few seconds after
// it falls, woken by a shot's push, and asleep again once it has lain once more.
#include <gtest/gtest.h>

#include <vector>

#include "content/animals/AnimalTemplates.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "game/level/DamageManager.h"

namespace content {
namespace {

using engine::GameObject;
using engine::Vector3;

// Drops a real corpse onto a tilted slab and checks through the physics that it settles, wakes and
// settles again. Setup spawns a living animal, runs one frame, swaps it for the dead variant
// picked by the test parameter in the same pose, and gathers that corpse's rigidbodies. The test
// then steps time and compares the number of sleeping bodies with none or with the full count.
class CorpseRestTest : public ::testing::TestWithParam<int> {
protected:
    engine::Engine eng;
    GameObject* corpse = nullptr;
    std::vector<engine::Rigidbody*> bodies;

    void SetUp() override {
        // A hillside of 12 degrees: limbs roll on it, nothing slides down it.
        GameObject& slope = eng.scenes().activeScene().Create("Slope");
        // The slab is 1 thick and centred half a unit down, so its tilted top passes close to the
        // origin and the animal starts about 1 above it.
        slope.transform().SetPosition({0, -0.5f, 0});
        slope.transform().SetRotation(engine::math::Euler(12, 0, 5));
        slope.AddComponent<engine::BoxCollider>(engine::BoxCollider::Def{.size = {60, 1, 60}});
        const engine::Template& animal = AnimalTemplates::ForLevels()[0];
        GameObject& living =
            engine::Instantiate(animal, {0, 1.0f, 0}, engine::math::Euler(0, 30, 0));
        eng.Frame(1.0 / 60.0);
        const auto& variants = living.GetComponent<DamageManager>()->deadbody;
        corpse = &engine::Instantiate(variants[static_cast<size_t>(GetParam())],
                                      living.transform().position(), living.transform().rotation());
        // Reads the living animal's pose, and `variants` refers into its DamageManager, so both
        // uses come before the Destroy below.
        DamageManager::CopyTransformsRecurse(living.transform(), *corpse);
        engine::Destroy(living);
        bodies = corpse->GetComponentsInChildren<engine::Rigidbody>();
        // A failure here skips the test body, which would otherwise compare 0 sleepers with 0
        // bodies and call front() on an empty list.
        ASSERT_GE(bodies.size(), 10u);
    }
    void Seconds(double s) {
        // Steps whole frames of 1/60 s, so 0.5 s is about 30 of them.
        for (double t = 0; t < s; t += 1.0 / 60.0) eng.Frame(1.0 / 60.0);
    }
    int Sleeping() const {
        int n = 0;
        for (const engine::Rigidbody* b : bodies) n += b->IsSleeping() ? 1 : 0;
        return n;
    }
};

TEST_P(CorpseRestTest, SleepsOnceItHasLainAndWakesWhenShot) {
    Seconds(0.5);
    EXPECT_EQ(Sleeping(), 0) << "still falling";
    Seconds(3.0);
    EXPECT_EQ(Sleeping(), static_cast<int>(bodies.size()));
    const Vector3 torso = bodies.front()->transform().position();

    // Only the first body is pushed, yet none may be asleep 0.2 s later: the wake has to spread to
    // the rest.
    bodies.front()->AddForce({0, 150, 0}, engine::ForceMode::Impulse);
    Seconds(0.2);
    EXPECT_EQ(Sleeping(), 0) << "the whole corpse moves with the shot";
    EXPECT_GT(engine::math::Distance(bodies.front()->transform().position(), torso), 0.02f);
    Seconds(4.0);
    EXPECT_EQ(Sleeping(), static_cast<int>(bodies.size()));
}

// Range leaves out its end, giving 0, 1 and 2, so `deadbody` must hold at least three variants.
INSTANTIATE_TEST_SUITE_P(Variants, CorpseRestTest, ::testing::Range(0, 3));

}  // namespace
}  // namespace content
