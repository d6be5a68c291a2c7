// The road of one kill with real bullets: body and head damage, the corpse in the
// animal's pose, the kill event, the animal gone, the distance score, and the
// receiver's sound and decay effect afterwards.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "game/level/DamageManager.h"
#include "game/level/DummyTarget.h"
#include "game/level/Hit_Body.h"
#include "game/level/Hit_Head.h"
#include "game/level/Hit_Normal.h"
#include "game/level/RagdollForce.h"
#include "game/level/ScoreManager.h"
#include "tests/support/BulletFixture.h"

namespace {

using engine::GameObject;
using engine::Vector3;

// Bones every animal and corpse here share; "Tail" exists on the corpse only.
engine::Template CorpseTemplate(int variant) {
    return engine::Template("Corpse" + std::to_string(variant), [](GameObject& root) {
        for (const char* bone : {"Body", "Head", "Tail"}) {
            GameObject& b = GameObject::Create(bone);
            b.transform().SetParent(&root.transform(), false);
            b.transform().SetLocalPosition(Vector3(0.0f, 0.0f, -3.0f));  // template pose
        }
    });
}

class DamageRange : public weapontest::BulletRange {
protected:
    engine::AudioSystem& audio = eng.Add(std::make_unique<engine::AudioSystem>(
        eng, engine::AudioSystem::Options{engine::AudioSystem::Backend::Null}));
    ScoreManager* scores = nullptr;
    int kills = 0;

    void SetUp() override {
        BulletRange::SetUp();
        scores = &scene().Create("Scores").AddComponent<ScoreManager>();
        events->OnPigShoot.AddListener(events, [this] { ++kills; });
    }

    struct Animal {
        GameObject* root;
        DamageManager* damage;
        GameObject* body;
        GameObject* head;
    };

    // An animal standing at `at`: a body box 1 m up and a head box ahead of it.
    Animal MakeAnimal(const Vector3& at, int corpses = 3) {
        GameObject& root = scene().Create("Animal");
        root.transform().SetPosition(at);
        auto& damage = root.AddComponent<DamageManager>();
        for (int i = 0; i < corpses; ++i) damage.deadbody.push_back(CorpseTemplate(i));
        auto part = [&](const char* name, const Vector3& local,
                        const Vector3& size) -> GameObject& {
            GameObject& go = scene().Create(name);
            go.transform().SetParent(&root.transform(), false);
            go.transform().SetLocalPosition(local);
            engine::BoxCollider::Def def;
            def.size = size;
            go.AddComponent<engine::BoxCollider>(def);
            return go;
        };
        GameObject& body = part("Body", Vector3(0, 1, 0), Vector3(1, 1, 1.6f));
        body.AddComponent<Hit_Body>().DecayFX = engine::Template("Decay", [](GameObject&) {});
        GameObject& head = part("Head", Vector3(0, 1.8f, 1.2f), Vector3(0.4f));
        head.AddComponent<Hit_Head>();
        engine::Physics::SyncTransforms();
        return {&root, &damage, &body, &head};
    }

    // One shot from 10 m before `target`, along +z; one frame.
    void ShootAt(const Vector3& target) {
        Fire(target - Vector3(0, 0, 10), Vector3(0, 0, 1));
        Frames(1);
    }
};

struct KillCase {
    const char* part;
    int shotsToKill;
    int killScore;  // per range step
};

TEST_F(DamageRange, TenthBodyHitOrFourthHeadHitKills) {
    for (KillCase c : {KillCase{"Body", 10, 10}, KillCase{"Head", 4, 50}}) {
        kills = 0;
        scores->Score = 0;
        Animal a = MakeAnimal(Vector3(0));
        Frames(1);
        const Vector3 aim =
            (std::string(c.part) == "Body" ? a.body : a.head)->transform().position();
        for (int shot = 1; shot < c.shotsToKill; ++shot) ShootAt(aim);
        EXPECT_EQ(kills, 0) << c.part;
        EXPECT_TRUE(a.root->activeSelf());
        EXPECT_EQ(a.damage->hp, 10) << c.part;
        ShootAt(aim);
        EXPECT_EQ(kills, 1) << c.part;
        EXPECT_FALSE(a.root->activeSelf()) << c.part;
        // Shot from under 10 m: one range step.
        EXPECT_EQ(scores->Score, c.killScore * 1) << c.part;
        Frames(60);
    }
}

struct ExactCase {
    int hp;
    bool head;
};

TEST_F(DamageRange, AHitThatLeavesExactlyZeroKills) {
    for (ExactCase c : {ExactCase{10, false}, ExactCase{30, true}, ExactCase{11, false}}) {
        kills = 0;
        Animal a = MakeAnimal(Vector3(0));
        a.damage->hp = c.hp;
        Frames(1);
        ShootAt((c.head ? a.head : a.body)->transform().position());
        const bool dead = c.hp <= (c.head ? 30 : 10);
        EXPECT_EQ(kills, dead ? 1 : 0) << c.hp;
        EXPECT_EQ(a.root->activeSelf(), !dead) << c.hp;
        engine::Destroy(*a.root);
        Frames(1);
    }
}

TEST_F(DamageRange, HitsOnADeadAnimalInTheFrameOfItsDeathChangeNothing) {
    Animal a = MakeAnimal(Vector3(0));
    a.damage->hp = 10;
    // Turn the animal so one sweep crosses the body first, then the head behind it.
    a.head->transform().SetLocalPosition(Vector3(0, 1, 1.5f));
    engine::Physics::SyncTransforms();
    Frames(1);
    ShootAt(a.body->transform().position());
    EXPECT_EQ(a.damage->hp, 0);  // the head's 30 came too late
    EXPECT_EQ(kills, 1);
    EXPECT_EQ(scores->Score, 10);  // one body kill from 9.2 m
}

TEST_F(DamageRange, HeadKillWithoutItsCorpseVariantScoresAtOnceAndDiesOnTheNextCheck) {
    Animal a = MakeAnimal(Vector3(0), 1);  // suffix 2 lies outside one corpse
    a.damage->hp = 30;
    Frames(1);
    int scoreAtKill = -1;
    bool corpseAtKill = false;
    events->OnPigShoot.AddListener(events, [&] {
        scoreAtKill = scores->Score;
        corpseAtKill = GameObject::Find("Corpse0") != nullptr;
    });
    // The head shot scores five times at once but places nothing; the animal's own
    // check later in the frame kills it with the one variant there is.
    ShootAt(a.head->transform().position());
    EXPECT_EQ(scoreAtKill, 5 * 10 * 1);
    EXPECT_TRUE(corpseAtKill);
    EXPECT_EQ(kills, 1);
    EXPECT_FALSE(a.root->activeSelf());
    EXPECT_EQ(scores->Score, 5 * 10 * 1 + 10 * 1);  // again, with variant 0's factor
    Frames(5);
    EXPECT_EQ(kills, 1);
}

TEST_F(DamageRange, TheRoadOfOneKillRunsInOrder) {
    Animal a = MakeAnimal(Vector3(0));
    a.damage->hp = 10;
    a.damage->DeathCleanTime = 2.0f;
    a.body->GetComponent<Hit_Body>()->Sounds = {std::make_shared<engine::AudioClip>()};
    // The animal's pose at the moment of death: its head turned and lifted.
    Frames(1);
    a.head->transform().SetLocalPosition(Vector3(0.3f, 2.0f, 1.1f));
    a.head->transform().SetLocalRotation(engine::math::Euler(0, 40, 0));
    engine::Physics::SyncTransforms();
    std::vector<std::string> seen;
    events->OnPigShoot.AddListener(events, [&] {
        GameObject* corpse = GameObject::Find("Corpse0");
        seen.push_back(corpse ? "corpse placed" : "no corpse");
        seen.push_back(a.root->activeSelf() ? "animal active" : "animal gone");
        seen.push_back(scores->Score == 0 ? "not scored" : "scored");
        seen.push_back(GameObject::Find("SoundHit") ? "sound" : "no sound");
        seen.push_back(GameObject::Find("Decay") ? "decay" : "no decay");
    });
    ShootAt(a.body->transform().position());
    EXPECT_EQ(seen, (std::vector<std::string>{"corpse placed", "animal active", "not scored",
                                              "no sound", "no decay"}));
    EXPECT_FALSE(a.root->activeSelf());
    EXPECT_GT(scores->Score, 0);
    EXPECT_NE(GameObject::Find("SoundHit"), nullptr);
    EXPECT_NE(GameObject::Find("Decay"), nullptr);

    // The corpse took the animal's pose; a bone the animal lacks kept the template's.
    GameObject* corpse = GameObject::Find("Corpse0");
    ASSERT_NE(corpse, nullptr);
    engine::Transform* head = corpse->transform().Find("Head");
    EXPECT_NEAR(engine::math::Distance(head->position(), a.head->transform().position()), 0, 1e-4f);
    EXPECT_NEAR(engine::math::Angle(head->rotation(), a.head->transform().rotation()), 0, 0.01f);
    EXPECT_NEAR(corpse->transform().Find("Tail")->localPosition().z, -3.0f, 1e-5f);

    // The animal goes after a second, the corpse after its clean time.
    engine::Ref<GameObject> animal(a.root), body(corpse);
    Frames(45);
    EXPECT_TRUE(animal);
    Frames(10);
    EXPECT_FALSE(animal);
    EXPECT_TRUE(body);
    Frames(50);
    EXPECT_FALSE(body);
}

TEST_F(DamageRange, AnimalWithoutCorpsesStillDiesOnce) {
    Animal a = MakeAnimal(Vector3(0), 0);
    a.damage->hp = 10;
    Frames(1);
    int scoreAtKill = -1;
    events->OnPigShoot.AddListener(events, [&] { scoreAtKill = scores->Score; });
    ShootAt(a.body->transform().position());
    EXPECT_EQ(scoreAtKill, 10);  // the killing hit scored; the check then removed it
    EXPECT_EQ(kills, 1);
    EXPECT_FALSE(a.root->activeSelf());
    EXPECT_EQ(scores->Score, 2 * 10);
    Frames(3);
    EXPECT_EQ(kills, 1);
}

TEST_F(DamageRange, ReceiverWithoutDamageManagerOnlySoundsAndDecays) {
    GameObject& rock = scene().Create("Rock");
    engine::BoxCollider::Def def;
    def.size = Vector3(2.0f);
    rock.AddComponent<engine::BoxCollider>(def);
    rock.transform().SetPosition(Vector3(0, 0, 8));
    auto& plain = rock.AddComponent<Hit_Normal>();
    auto clink = std::make_shared<engine::AudioClip>();
    clink->samples.assign(44100, 0);  // a second long, so it is still sounding
    plain.Sounds = {clink};
    plain.DecayFX = engine::Template("Chips", [](GameObject&) {});
    auto& lost = scene().Create("Stray").AddComponent<Hit_Body>();  // no animal above it
    (void)lost;
    engine::Physics::SyncTransforms();
    Fire(Vector3(0), Vector3(0, 0, 1));
    Frames(2);
    EXPECT_NE(GameObject::Find("SoundHit"), nullptr);
    EXPECT_NE(GameObject::Find("Chips"), nullptr);
    EXPECT_EQ(kills, 0);
    bool playing = false;
    for (const auto& s : audio.Sounds()) playing = playing || s.clip == plain.Sounds[0];
    EXPECT_TRUE(playing);
}

TEST_F(DamageRange, RagdollForceStartsEveryBoneMoving) {
    engine::Template ragdoll("Ragdoll", [](GameObject& root) {
        root.AddComponent<RagdollForce>().startingVelocity = Vector3(0, 2, 5);
        for (const char* bone : {"Body", "Head"}) {
            GameObject& b = GameObject::Create(bone);
            b.transform().SetParent(&root.transform(), false);
            b.AddComponent<engine::BoxCollider>();
            b.AddComponent<engine::Rigidbody>();
        }
    });
    GameObject& corpse = engine::Instantiate(ragdoll, Vector3(0, 50, 0), engine::math::kIdentity);
    Frames(1);
    for (auto* body : corpse.GetComponentsInChildren<engine::Rigidbody>())
        EXPECT_NEAR(body->velocity().z, 5.0f, 1e-3f);
}

TEST(DummyTargetTest, AKnockedOverTargetStandsBackUpFiveSecondsLater) {
    engine::Engine eng;
    GameObject& plate = eng.scenes().activeScene().Create("Plate");
    plate.transform().SetPosition(Vector3(1, 2, 3));
    GameObject& stand = eng.scenes().activeScene().Create("Stand");
    stand.AddComponent<DummyTarget>().Target = &plate;
    auto frames = [&](int n) {
        for (int i = 0; i < n; ++i) eng.Frame(0.05);
    };
    frames(2);
    plate.transform().SetPositionAndRotation(Vector3(1, 1, 3.5f), engine::math::Euler(80, 0, 0));
    frames(1);   // the hit is noticed
    frames(98);  // 4.9 s
    EXPECT_NEAR(plate.transform().position().y, 1.0f, 1e-5f);
    frames(3);
    EXPECT_NEAR(plate.transform().position().y, 2.0f, 1e-5f);
    EXPECT_NEAR(engine::math::Angle(plate.transform().rotation(), engine::math::kIdentity), 0.0f,
                1e-3f);
}

}  // namespace
