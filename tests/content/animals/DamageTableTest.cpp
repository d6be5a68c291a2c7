// How many hits a kill takes: every level animal shot with both rifles' real bullets
// through its real receivers, part by part.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "content/animals/AnimalTemplates.h"
#include "content/weapon/RifleTraits.h"
#include "content/weapon/Rifles.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "game/core/EventManager.h"
#include "game/level/DamageManager.h"
#include "game/level/Hit_Body.h"
#include "game/level/Hit_Head.h"
#include "game/weapon/AS_Bullet.h"

namespace content {
namespace {

using engine::GameObject;

class DamageTableTest : public ::testing::Test {
protected:
    engine::Engine eng;
    engine::Scene& scene() { return eng.scenes().activeScene(); }

    void SetUp() override { scene().Create("Events").AddComponent<EventManager>(); }

    // Shots of `rifle` into the receiver on `bone` of a fresh `animal` until it dies;
    // 0 when ten shots leave it standing.
    int HitsToKill(const engine::Template& animal, const RifleTraits& rifle,
                   const std::string& bone) {
        GameObject& root = engine::Instantiate(animal, {0, 0, 60}, engine::math::kIdentity);
        eng.Frame(0.02);
        engine::Transform* part = root.transform().Find("Model/" + bone);
        EXPECT_NE(part, nullptr) << bone;
        if (!part) return -1;
        AnimalPartHitter* receiver = part->gameObject().GetComponent<AnimalPartHitter>();
        EXPECT_NE(receiver, nullptr) << bone;
        auto* damage = root.GetComponent<DamageManager>();
        if (!receiver || !damage) return -1;
        // Pointed at the sky and gone at the end of the frame: a real bullet flies, and
        // this one must reach no animal but through the calls below.
        GameObject& shot = engine::Instantiate(Rifles::BulletTemplate(rifle), {0, 1, 0},
                                               engine::math::Euler(-90.0f, 0.0f, 0.0f));
        engine::Destroy(shot);
        auto& bullet = *shot.GetComponent<AS_Bullet>();
        engine::RaycastHit hit;
        hit.point = part->position();
        for (int n = 1; n <= 10; ++n) {
            receiver->OnHit(hit, bullet);
            if (damage->hp <= 0) return n;
        }
        return 0;
    }
};

TEST_F(DamageTableTest, AHeadShotKillsAndTheVitalsTakeAtMostTwo) {
    const auto& templates = AnimalTemplates::ForLevels();
    const auto traits = AnimalTemplates::LevelTraits();
    std::set<std::string> seen;
    for (size_t i = 0; i < traits.size(); ++i) {
        if (!seen.insert(traits[i].name).second) continue;
        const bool large = traits[i].name == "Rhino";
        const bool ape = traits[i].ape;
        for (const RifleTraits& rifle : {HuntingRifleTraits(), LongRangeRifleTraits()}) {
            SCOPED_TRACE(traits[i].name + " / " + rifle.name);
            const bool heavy = rifle.name == "LongRangeRifle";
            EXPECT_EQ(HitsToKill(templates[i], rifle, "body/neck/head"), 1);
            const int vitals = HitsToKill(templates[i], rifle, "body");
            EXPECT_GE(vitals, 1);
            EXPECT_LE(vitals, 2);
            if (heavy && !large) {
                EXPECT_EQ(vitals, 1);
            }
            // A leg only wounds: the animal runs on after the first and the second.
            const int leg =
                HitsToKill(templates[i], rifle, ape ? "body/upperArm_L" : "body/upperLeg_FL");
            EXPECT_TRUE(leg == 0 || leg > 2) << "leg hits to kill: " << leg;
        }
    }
}

}  // namespace
}  // namespace content
