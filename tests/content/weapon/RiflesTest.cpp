// The two rifles as the hunting scene gets them: the rig, the weapon view, the
// clips on the rifle's bones, and whole shots with real bullets, flash, spent case
// and wind.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "content/level/SoundLibrary.h"
#include "content/weapon/PlayerWeapons.h"
#include "content/weapon/RifleModel.h"
#include "content/weapon/RifleTraits.h"
#include "content/weapon/Rifles.h"
#include "engine/animation/Animation.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/components/Camera.h"
#include "engine/render/components/Light.h"
#include "engine/render/components/MeshRenderer.h"
#include "game/core/PhysicsLayersAndTags.h"
#include "game/level/DamageManager.h"
#include "game/level/Hit_Body.h"
#include "game/menu/MainMenu.h"
#include "game/weapon/AS_Environment.h"
#include "game/weapon/AS_SniperManager.h"
#include "game/weapon/Gun.h"
#include "game/weapon/GunHanddle.h"
#include "tests/support/BulletFixture.h"

namespace weapontest {
namespace {

using engine::GameObject;
using engine::Vector3;

// The base class supplies the engine, the scene, Box, Frames and the event hub that these tests
// use. The rig, player and view stay empty until Equip runs, so a test must call Equip before it
// touches them.
class RiflesTest : public BulletRange {
protected:
    // The null backend needs no sound device, yet Sounds still lists what is playing, which is how
    // Sounding can check for a shot or a clink.
    engine::AudioSystem& audio = eng.Add(std::make_unique<engine::AudioSystem>(
        eng, engine::AudioSystem::Options{engine::AudioSystem::Backend::Null}));
    GameObject* player = nullptr;
    engine::Camera* view = nullptr;
    content::PlayerWeaponsRig rig;

    // Builds a player with an eye 1.6 m up and hangs the rifles on it. The menu's choice is stored
    // first, so it is already in place whenever the rig or its first frames read it.
    void Equip(int selected) {
        MainMenu::SelectedWeapon = selected;
        player = &scene().Create("Player");
        player->SetTag("Player");
        GameObject& eye = scene().Create("Main Camera");
        eye.transform().SetParent(&player->transform(), false);
        eye.transform().SetLocalPosition(Vector3(0, 1.6f, 0));
        view = &eye.AddComponent<engine::Camera>();
        // The eye leaves out the weapon layer, so the rifles are drawn by the rig's own weapon
        // camera alone and not a second time by this one.
        view->cullingMask = ~Layers::Mask(Layers::Weapon);
        rig = content::AddPlayerWeapons(*player, *view, content::SoundLibrary::Get());
        // These frames give the idle clip time to bring the rifle up. The rest pose test reads the
        // position straight after Equip and relies on them.
        Frames(15);
    }
    GameObject& Ground() {
        // A box 1 m high centred at y = -0.5 has its top at y = 0. At 400 m wide it reaches 200 m
        // each way, well past the target at 100 m.
        return Box("Ground", Vector3(0, -0.5f, 0), Vector3(400, 1, 400), false);
    }
    // Sees only the sounds in the list at this moment, so a short clip must be asked for while it
    // still plays. The clip is tested for null before its name is read.
    bool Sounding(const char* clipName) {
        for (const auto& s : audio.Sounds())
            if (s.clip && s.clip->name == clipName) return true;
        return false;
    }
};

TEST_F(RiflesTest, RigHoldsBothRiflesAndTheMenuChoosesOne) {
    for (int selected : {0, 1}) {
        Equip(selected);
        ASSERT_EQ(rig.holder->Guns.size(), 2u);
        Gun* chosen = selected == 0 ? rig.huntingRifle : rig.longRangeRifle;
        Gun* other = selected == 0 ? rig.longRangeRifle : rig.huntingRifle;
        EXPECT_EQ(rig.holder->CurrentGun.Get(), chosen);
        EXPECT_TRUE(chosen->gameObject().activeInHierarchy());
        EXPECT_FALSE(other->gameObject().activeInHierarchy());
        for (Gun* gun : {chosen, other}) {
            EXPECT_EQ(gun->ZoomFOVLists.size(), 5u);
            auto* anim = gun->GetComponent<engine::Animation>();
            for (const char* clip : {"Idle", "Shoot", "Bolt", "Reload"})
                EXPECT_TRUE(anim->HasClip(clip)) << clip;
            // The true argument takes in inactive objects. Without it the rifle that was not
            // chosen would yield no renderers and its layer would go unchecked.
            for (auto* r : gun->gameObject().GetComponentsInChildren<engine::MeshRenderer>(true))
                EXPECT_EQ(r->gameObject().layer(), Layers::Weapon);
            EXPECT_TRUE(gun->SoundGunFire && gun->SoundBoltStart && gun->SoundReloadEnd);
        }
        // The weapon view draws only the rifles, after the eye, over its colours.
        EXPECT_GT(rig.weaponCamera->depth, view->depth);
        EXPECT_EQ(rig.weaponCamera->clearFlags, engine::CameraClearFlags::DepthOnly);
        EXPECT_EQ(rig.weaponCamera->cullingMask, Layers::Mask(Layers::Weapon));
        // Destruction waits for the end of a frame, so one frame runs before the second pass
        // builds another player with the same name and tag.
        engine::Destroy(*player);
        Frames(1);
    }
}

// The menu's turntable shows the rifle alone: the hands and sleeves that reach down
// and back from the grip and the forend belong to the first-person view only.
TEST(RifleModelTest, ABareRifleHasNoHands) {
    for (const content::RifleTraits& traits :
         {content::HuntingRifleTraits(), content::LongRangeRifleTraits()}) {
        SCOPED_TRACE(traits.name);
        const content::RifleModel held(traits);
        const content::RifleModel bare(traits, content::RifleModel::Hands::Bare);
        EXPECT_LT(bare.body->vertexCount(), held.body->vertexCount());
        // The sleeves hang 0.2 m and more below the rifle and reach back past the stock.
        EXPECT_GT(bare.body->bounds().min().y, held.body->bounds().min().y + 0.1f);
        EXPECT_GT(bare.body->bounds().min().y, -0.15f);
    }
}

TEST_F(RiflesTest, TheIdleClipBringsTheRifleUpIntoItsRestPose) {
    Equip(0);
    const content::RifleTraits traits = content::HuntingRifleTraits();
    // Equip has already run the frames the clip needs, so the position can be compared at once, to
    // within 1 cm.
    const Vector3 local = rig.huntingRifle->transform().localPosition();
    EXPECT_NEAR(engine::math::Distance(local, traits.restPosition), 0.0f, 0.01f);
}

TEST_F(RiflesTest, BoltClipWorksTheHandleAndReloadDropsTheMagazine) {
    Equip(0);
    Gun& gun = *rig.huntingRifle;
    engine::Transform& bolt = *gun.transform().Find(content::RifleModel::kBolt);
    engine::Transform& mag = *gun.transform().Find(content::RifleModel::kMagazine);
    // Both rest positions are taken before any clip moves the parts, so the checks below measure
    // travel from the model's own pose and not from fixed coordinates.
    const Vector3 boltRest = bolt.localPosition();
    const Vector3 magRest = mag.localPosition();
    auto* anim = gun.GetComponent<engine::Animation>();
    // A fade of zero seconds switches over at once. With a longer one the pose would be a mix with
    // the idle clip and the travel would come out short.
    anim->CrossFade("Bolt", 0.0f);
    Frames(18);  // about 35 % of the bolt clip: handle up and drawn back
    EXPECT_LT(bolt.localPosition().z, boltRest.z - 0.05f);
    EXPECT_GT(engine::math::Angle(bolt.localRotation(), engine::math::kIdentity), 45.0f);
    anim->CrossFade("Reload", 0.0f);
    Frames(44);  // about 40 % of the reload: the magazine is out
    EXPECT_LT(mag.localPosition().y, magRest.y - 0.15f);
    // If 44 frames are about 40 % of the reload, the whole clip takes about 110. After 144 frames
    // it is over, and the magazine must be back within 1 mm.
    Frames(100);
    EXPECT_NEAR(engine::math::Distance(mag.localPosition(), magRest), 0.0f, 1e-3f);
}

TEST_F(RiflesTest, AShotFlashesKillsAndTheBoltThrowsACaseThatClinks) {
    Ground();
    Equip(0);
    // A deer-sized target 100 m down the view with one hit left.
    GameObject& deer = Box("Deer", Vector3(0, 1.6f, 100), Vector3(1.2f, 1.2f, 2.0f), false);
    auto& damage = deer.AddComponent<DamageManager>();
    damage.hp = 10;
    // A builder that does nothing is enough here, because the test counts the kill event and never
    // looks at the carcass.
    damage.deadbody = {engine::Template("Carcass", [](GameObject&) {})};
    deer.AddComponent<Hit_Body>();
    int kills = 0;
    events->OnPigShoot.AddListener(events, [&] { ++kills; });
    // One frame lets the new components start before the shot is fired.
    Frames(1);

    rig.holder->Shoot();
    Frames(1);
    engine::Light* flash = nullptr;
    // The light is looked up by name among all lights. The pointer is read again ten frames later,
    // so the light has to outlive its flash and merely drop to zero intensity.
    for (engine::Light* l : engine::Light::allLights())
        if (l->gameObject().name() == "MuzzleFlash") flash = l;
    ASSERT_NE(flash, nullptr);
    EXPECT_TRUE(Sounding("Shot"));
    Frames(10);
    // Exactly one, so a kill reported twice for the same bullet fails as well as a miss.
    EXPECT_EQ(kills, 1);
    EXPECT_FLOAT_EQ(flash->intensity, 0.0f);  // a flash, gone within a fifth of a second

    // Cool-down, bolt: a spent case flies out, falls and clinks on the ground.
    Frames(70);
    GameObject* spent = GameObject::Find("SpentCase");
    ASSERT_NE(spent, nullptr);
    Frames(2);
    // Thrown with a big torque for so light a body, but its spin stays a tumble.
    EXPECT_LE(engine::math::Magnitude(spent->GetComponent<engine::Rigidbody>()->angularVelocity()),
              7.01f);
    bool clinked = false;
    // The clink may be over within a few frames, so the list is checked after each one. The loop
    // stops at the first hit and gives up after 120 frames.
    for (int i = 0; i < 120 && !clinked; ++i) {
        Frames(1);
        clinked = Sounding("CaseClink");
    }
    EXPECT_TRUE(clinked);
}

TEST_F(RiflesTest, LevelWindDriftsAShotAFewTenthsOfAMetreAt200m) {
    GameObject& weather = scene().Create("Weather");
    weather.AddComponent<AS_Environment>().WindSpeed = content::LevelWind();
    weather.AddComponent<AS_SniperManager>();
    // The wall is 2 m thick and centred at z = 201, so its near face stands at exactly 200 m.
    GameObject& wall = Box("Wall", Vector3(0, 0, 201), Vector3(50, 50, 2), false);
    (void)wall;
    // The bullet is made directly, without a rifle. It starts at x = 0 with no rotation, so
    // whatever x it gains is sideways drift.
    engine::GameObject& go =
        engine::Instantiate(content::Rifles::BulletTemplate(), Vector3(0), engine::math::kIdentity);
    AS_Bullet& bullet = *go.GetComponent<AS_Bullet>();
    float drift = 0.0f;
    for (int i = 0; i < 20 && !bullet.isDestroyed(); ++i) {
        Frames(1);
        drift = bullet.transform().position().x;
    }
    EXPECT_TRUE(bullet.isDestroyed());
    // The lower bound proves that the wind acts and in which direction; the upper one keeps the
    // drift small enough to aim for.
    EXPECT_GT(drift, 0.12f);
    EXPECT_LT(drift, 0.3f);
}

}  // namespace
}  // namespace weapontest
