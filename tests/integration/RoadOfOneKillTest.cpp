// One kill in the real hunting scene, headless: the real rifle fires a real bullet
// at an animal, which dies as a ragdoll in its exact pose; the level flow counts
// the hunt and the shot's distance score appears on screen.
#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/gui/GuiSubsystem.h"
#include "engine/physics/Joint.h"
#include "engine/physics/Rigidbody.h"
#include "game/core/EventManager.h"
#include "game/level/DamageManager.h"
#include "game/level/LevelManager.h"
#include "game/level/ScoreManager.h"
#include "tests/support/HuntingFixture.h"

namespace {

using engine::GameObject;
using engine::Transform;

struct KillSeen {
    bool killed = false;
    std::string victim;
    int corpseBodies = 0;
    int corpseJoints = 0;
    int bonesCompared = 0;
    float worstPoseError = -1.0f;  // metres between a bone and its namesake in the corpse
};

// Largest distance between the bones below `animal` and their namesakes in `corpse`.
void ComparePose(const Transform& animal, const Transform& corpse, KillSeen& seen) {
    for (const Transform* bone : animal.children()) {
        if (const Transform* twin = corpse.FindDeep(bone->gameObject().name())) {
            ++seen.bonesCompared;
            seen.worstPoseError = std::max(
                seen.worstPoseError, engine::math::Distance(bone->position(), twin->position()));
        }
        ComparePose(*bone, corpse, seen);
    }
}

// Called inside the kill: the corpse is placed and the animal not yet put away.
void Inspect(engine::World& world, KillSeen& seen) {
    seen.killed = true;
    GameObject* victim = nullptr;
    for (GameObject* go : GameObject::FindGameObjectsWithTag("enemy"))
        if (auto* damage = go->GetComponent<DamageManager>(); damage && damage->hp <= 0)
            victim = go;
    if (!victim) return;
    seen.victim = victim->name();
    // The corpse is the newest root object that is a ragdoll.
    const auto& objects = world.objects();
    for (auto it = objects.rbegin(); it != objects.rend(); ++it) {
        GameObject& go = **it;
        if (go.transform().parent() || go.CompareTag("enemy")) continue;
        auto bodies = go.GetComponentsInChildren<engine::Rigidbody>();
        if (bodies.size() < 3) continue;
        seen.corpseBodies = static_cast<int>(bodies.size());
        seen.corpseJoints = static_cast<int>(go.GetComponentsInChildren<engine::Joint>().size());
        ComparePose(victim->transform(), go.transform(), seen);
        return;
    }
}

using RoadOfOneKillTest = HuntingFixture;

TEST_F(RoadOfOneKillTest, ARifleShotKillsAnAnimalThatFallsAsAPosedRagdollAndScores) {
    LoadHunt();
    eng.scenes().activeScene().Create("Marksman").AddComponent<Marksman>();
    const int huntsBefore = LevelManager::totalHit;
    KillSeen seen;
    EventManager::Instance->OnPigShoot.AddListener([&] {
        if (!seen.killed) Inspect(eng.world(), seen);
    });

    for (int frame = 0; frame < 90 * 60 && !seen.killed; ++frame) eng.Frame(1.0 / 60.0);
    ASSERT_TRUE(seen.killed) << "no kill in 90 s of play";
    eng.Frame(1.0 / 60.0);  // one more frame, so the score pop-up is drawn

    EXPECT_FALSE(seen.victim.empty());
    EXPECT_GE(seen.corpseBodies, 3) << "the corpse is a ragdoll of rigid bodies";
    EXPECT_GE(seen.corpseJoints, 2) << "held together by joints";
    EXPECT_GE(seen.bonesCompared, 5);
    EXPECT_LT(seen.worstPoseError, 0.01f) << "the corpse takes the animal's exact pose";
    EXPECT_EQ(LevelManager::totalHit, huntsBefore + 1) << "the level flow counted the hunt";
    EXPECT_GE(Marksman::runStats.shots, 1);

    auto* scores = engine::FindObjectOfType<ScoreManager>();
    ASSERT_NE(scores, nullptr);
    EXPECT_TRUE(scores->showingDistance());
    EXPECT_GT(scores->latestDistance(), 20.0f) << "shot from the vantage point";
    EXPECT_GT(scores->latestPoints(), 0);
    EXPECT_GT(scores->Score, 0);
    const auto& gui = eng.Find<engine::GuiSubsystem>()->drawList();
    const std::string popup = std::to_string(static_cast<int>(scores->latestDistance())) + " M.";
    bool shown = false;
    for (const auto& c : gui.commands())
        if (gui.TextOf(c).find(popup) != std::string_view::npos) shown = true;
    EXPECT_TRUE(shown) << "the pop-up with the shot's distance is drawn: " << popup;
}

}  // namespace
