// The seven level animals and their corpses: what the level flow, the animal
// behaviour, the hit receivers and the death step need from each template.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <unistd.h>
#include <vector>

#include "content/animals/AnimalClipAssets.h"
#include "content/animals/AnimalRig.h"
#include "content/animals/AnimalTemplates.h"
#include "content/animals/DamageTable.h"
#include "engine/animation/Animation.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/components/MeshRenderer.h"
#include "game/core/PhysicsLayersAndTags.h"
#include "game/level/DamageManager.h"
#include "game/level/Enemy.h"
#include "game/level/Hit_Body.h"
#include "game/level/Hit_Head.h"

namespace content {
namespace {

using engine::GameObject;
using engine::Transform;

void Walk(const Transform& t, const std::string& path,
          const std::function<void(const Transform&, const std::string&)>& visit) {
    visit(t, path);
    for (const Transform* c : t.children())
        Walk(*c, path.empty() ? c->gameObject().name() : path + "/" + c->gameObject().name(),
             visit);
}

std::vector<std::string> BonePaths(const GameObject& root) {
    std::vector<std::string> paths;
    Walk(root.transform(), "", [&](const Transform& t, const std::string& p) {
        if (&t != &root.transform() && t.gameObject().name() != "wound") paths.push_back(p);
    });
    std::sort(paths.begin(), paths.end());
    return paths;
}

class AnimalTemplatesTest : public ::testing::TestWithParam<int> {
protected:
    engine::Engine eng;
    const engine::Template& animal() const {
        return AnimalTemplates::ForLevels()[static_cast<size_t>(GetParam())];
    }
    AnimalTraits traits() const {
        return AnimalTemplates::LevelTraits()[static_cast<size_t>(GetParam())];
    }
};

TEST_P(AnimalTemplatesTest, CarriesWhatTheGameNeeds) {
    GameObject& root = engine::Instantiate(animal(), {0, 50, 0}, engine::math::kIdentity);
    EXPECT_EQ(root.name(), traits().name);
    EXPECT_EQ(root.tag(), "enemy");
    EXPECT_EQ(root.layer(), Layers::AnimalMover);

    // Behaviour: the model with its three clips, the controller, the call.
    auto* enemy = root.GetComponent<Enemy>();
    ASSERT_NE(enemy, nullptr);
    EXPECT_FLOAT_EQ(enemy->Speed, traits().speed);
    ASSERT_TRUE(enemy->Myself);
    EXPECT_EQ(enemy->Myself->gameObject().name(), "Model");
    auto* anim = enemy->Myself->gameObject().GetComponent<engine::Animation>();
    ASSERT_NE(anim, nullptr);
    for (const char* clip : {"Run", "Idle", "Attack"}) EXPECT_TRUE(anim->HasClip(clip)) << clip;
    auto* controller = root.GetComponent<engine::CharacterController>();
    ASSERT_NE(controller, nullptr);
    // The ground check casts from the first collider of the root: it must be the capsule.
    EXPECT_EQ(root.GetComponent<engine::Collider>(), controller);
    EXPECT_GT(controller->center().y, 0.0f);
    auto* call = root.GetComponent<engine::AudioSource>();
    ASSERT_NE(call, nullptr);
    ASSERT_TRUE(call->clip);
    EXPECT_EQ(call->clip->name, traits().callClip);
    EXPECT_FALSE(call->playOnAwake);

    // Every clip track drives a bone that exists; every bone is animated.
    const Transform& model = *enemy->Myself;
    for (const engine::AnimationClipPtr& clip :
         {anim->GetClip("Run"), anim->GetClip("Idle"), anim->GetClip("Attack")}) {
        ASSERT_TRUE(clip);
        EXPECT_GT(clip->length, 0.1f);
        for (const engine::AnimationTrack& track : clip->tracks)
            EXPECT_NE(model.Find(track.path), nullptr) << clip->name << ": " << track.path;
    }
    for (const char* bone : {"body", "body/neck", "body/neck/head"})
        EXPECT_NE(model.Find(bone), nullptr) << bone;
    EXPECT_EQ(model.Find("body/tail") != nullptr, !traits().ape);

    // Damage: corpses, hit points, a head receiver with suffix 2 and body receivers,
    // each on a bone with a collider of its own, on the animal layer.
    auto* damage = root.GetComponent<DamageManager>();
    ASSERT_NE(damage, nullptr);
    EXPECT_GE(damage->deadbody.size(), 3u);
    EXPECT_EQ(damage->hp, DamageTable::Animal(traits().name).hp);
    int heads = 0, bodies = 0, drawn = 0;
    Walk(root.transform(), "", [&](const Transform& t, const std::string& path) {
        const GameObject& go = t.gameObject();
        if (&go == &root) return;
        EXPECT_EQ(go.layer(), Layers::Animal) << path;
        EXPECT_NE(go.tag(), "enemy") << path << ": only the root counts as an animal";
        if (go.GetComponent<engine::MeshRenderer>()) ++drawn;
        if (auto* h = go.GetComponent<Hit_Head>()) {
            ++heads;
            EXPECT_EQ(h->Suffix, 2);
            EXPECT_NE(go.GetComponent<engine::Collider>(), nullptr) << path;
            EXPECT_EQ(go.name(), "head");
        }
        if (go.GetComponent<Hit_Body>()) {
            ++bodies;
            EXPECT_NE(go.GetComponent<engine::Collider>(), nullptr) << path;
        }
    });
    EXPECT_EQ(heads, 1);
    EXPECT_GE(bodies, 9);  // torso and every leg part at least
    EXPECT_GE(drawn, 10);
}

// The death step copies the pose bone by bone, by name; a corpse that does not
// mirror the animal would lie in its template pose.
TEST_P(AnimalTemplatesTest, CorpsesMirrorTheBonesAndTakeTheAnimalsPose) {
    GameObject& animalGo =
        engine::Instantiate(animal(), {5, 20, -3}, engine::math::Euler(0, 70, 0));
    // A pose that is not the rest pose: a moment into the attack.
    eng.Frame(1.0 / 60.0);
    auto* anim =
        animalGo.GetComponent<Enemy>()->Myself->gameObject().GetComponent<engine::Animation>();
    anim->Play("Attack");
    anim->Advance(0.5f);
    const std::vector<std::string> bones = BonePaths(animalGo);

    const auto& corpses = animalGo.GetComponent<DamageManager>()->deadbody;
    std::vector<std::string> names;
    for (const engine::Template& corpse : corpses) {
        names.push_back(corpse.name());
        GameObject& dead = engine::Instantiate(corpse, animalGo.transform().position(),
                                               animalGo.transform().rotation());
        EXPECT_EQ(BonePaths(dead), bones) << corpse.name();
        EXPECT_EQ(dead.layer(), Layers::Corpse);

        // A real ragdoll: a body per weighted bone, every joint tied to another body.
        const auto rigidbodies = dead.GetComponentsInChildren<engine::Rigidbody>();
        const auto joints = dead.GetComponentsInChildren<engine::Joint>();
        EXPECT_GE(rigidbodies.size(), 10u) << corpse.name();
        EXPECT_EQ(joints.size(), rigidbodies.size() - 1) << corpse.name();
        for (const engine::Joint* j : joints) {
            ASSERT_NE(j->connectedBody(), nullptr);
            EXPECT_NE(&j->connectedBody()->gameObject(), &j->gameObject());
        }
        for (const engine::Rigidbody* rb : rigidbodies)
            EXPECT_NE(rb->gameObject().GetComponent<engine::Collider>(), nullptr)
                << rb->gameObject().name() << " has a body but no shape";

        DamageManager::CopyTransformsRecurse(animalGo.transform(), dead);
        for (const std::string& path : bones) {
            const Transform* a = animalGo.transform().Find(path);
            const Transform* d = dead.transform().Find(path);
            ASSERT_NE(d, nullptr) << path;
            EXPECT_LT(engine::math::Distance(a->position(), d->position()), 1e-4f) << path;
            EXPECT_GT(std::abs(glm::dot(a->rotation(), d->rotation())), 0.9999f) << path;
        }
    }
    std::sort(names.begin(), names.end());
    EXPECT_EQ(std::unique(names.begin(), names.end()), names.end()) << "variants must differ";
}

std::string LevelName(const ::testing::TestParamInfo<int>& info) {
    return "Level" + std::to_string(info.param) + "_" +
           AnimalTemplates::LevelTraits()[static_cast<size_t>(info.param)].name;
}

INSTANTIATE_TEST_SUITE_P(Levels, AnimalTemplatesTest, ::testing::Range(0, 7), LevelName);

TEST(AnimalKindsTest, LevelOrderAndPaceFollowTheAmbience) {
    const auto traits = AnimalTemplates::LevelTraits();
    std::vector<std::string> names;
    for (const AnimalTraits& s : traits) names.push_back(s.name);
    EXPECT_EQ(names, (std::vector<std::string>{"Lion", "Gorilla", "Hyena", "Tiger", "Rhino", "Lion",
                                               "Lioness"}));
    // Big cats run down their prey; the knuckle-walking gorilla is the slowest.
    const auto speed = [&](int i) { return traits[static_cast<size_t>(i)].speed; };
    for (int cat : {0, 3, 6}) EXPECT_GT(speed(cat), speed(1));
    EXPECT_GT(speed(0), speed(4));
    // The same kind shares one template, so its meshes exist once.
    EXPECT_TRUE(AnimalTemplates::ForLevels()[0] == AnimalTemplates::ForLevels()[5]);
}

}  // namespace
}  // namespace content
