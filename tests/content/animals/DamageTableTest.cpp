// How many hits a kill takes: every level animal shot with both rifles' real bullets
// through its real receivers, part by part.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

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
    // 0 when ten shots leave it standing. `firstTook`: the hit points the first took.
    int HitsToKill(const engine::Template& animal, const RifleTraits& rifle,
                   const std::string& bone, int* firstTook = nullptr) {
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
        const int healthy = damage->hp;
        for (int n = 1; n <= 10; ++n) {
            receiver->OnHit(hit, bullet);
            if (n == 1 && firstTook) *firstTook = healthy - damage->hp;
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
            // A graze of the hindquarters wounds: never a kill of a healthy animal.
            int took = 0;
            const int graze = HitsToKill(templates[i], rifle, "body/rump", &took);
            EXPECT_TRUE(graze == 0 || graze >= 2) << "grazes to kill: " << graze;
            EXPECT_GT(took, 0) << "it wounds";
        }
    }
}

TEST_F(DamageTableTest, AShotFromBehindGrazesTheRumpAndOneFromTheSideFindsTheVitals) {
    const auto& templates = AnimalTemplates::ForLevels();
    const auto traits = AnimalTemplates::LevelTraits();
    std::set<std::string> seen;
    for (size_t i = 0; i < traits.size(); ++i) {
        if (!seen.insert(traits[i].name).second) continue;
        SCOPED_TRACE(traits[i].name);
        GameObject& root = engine::Instantiate(templates[i], {0, 0, 60}, engine::math::kIdentity);
        eng.Frame(0.02);
        engine::Transform* body = root.transform().Find("Model/body");
        ASSERT_NE(body, nullptr);
        const engine::Vector3 trunk = body->position();
        // The ray's first receiver, as a bullet's sweep finds it (past the capsule the
        // animal walks in, which receives nothing).
        auto firstPart = [](const engine::Vector3& from, const engine::Vector3& to) {
            std::vector<engine::RaycastHit> hits;
            const engine::Vector3 way = to - from;
            engine::Physics::RaycastAll(from, engine::math::Normalize(way), hits,
                                        engine::math::Magnitude(way) + 5.0f);
            const engine::RaycastHit* first = nullptr;
            for (const engine::RaycastHit& h : hits)
                if (h.gameObject() && h.gameObject()->GetComponent<AnimalPartHitter>() &&
                    (!first || h.distance < first->distance))
                    first = &h;
            return first ? first->gameObject()->name() : std::string("nothing");
        };
        const engine::Vector3 back = body->TransformDirection(engine::math::kBack);
        const engine::Vector3 side = body->TransformDirection(engine::math::kRight);
        EXPECT_EQ(firstPart(trunk + back * 8.0f, trunk), "rump") << "from behind";
        // An ape's arm may hang in front of its chest.
        const std::string broadside = firstPart(trunk + side * 8.0f, trunk);
        EXPECT_TRUE(broadside == "body" || (traits[i].ape && broadside.rfind("upperArm", 0) == 0))
            << "broadside, mid-trunk: " << broadside;
        EXPECT_EQ(firstPart(trunk + engine::math::kUp * 8.0f, trunk), "body") << "the back";
        engine::Destroy(root);
        eng.Frame(0.02);
    }
}

}  // namespace
}  // namespace content
