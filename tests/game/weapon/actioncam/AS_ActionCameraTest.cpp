// The action camera on a real range: the eased time scale, the take-over and the
// give-back of the view, a shot filmed by each preset from the muzzle to the hit,
// obstacles and ground, the level's pause, and leaving the scene in slow motion.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>
#include <vector>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/World.h"
#include "engine/render/components/Camera.h"
#include "engine/render/components/MeshRenderer.h"
#include "engine/render/resources/Material.h"
#include "engine/render/tools/MeshBuilder.h"
#include "game/level/DamageManager.h"
#include "game/level/UIEvents.h"
#include "game/weapon/actioncam/AP_BulletFollowPreset.h"
#include "game/weapon/actioncam/AP_FastHit.h"
#include "game/weapon/actioncam/AP_HitSlowPreset.h"
#include "game/weapon/actioncam/AP_SlowHitPreset.h"
#include "game/weapon/actioncam/AP_Slowmotion.h"
#include "game/weapon/actioncam/AS_ActionCamera.h"
#include "game/weapon/actioncam/FilmedAnimal.h"
#include "tests/game/weapon/actioncam/ActionCameraFixture.h"
#include <algorithm>

namespace weapontest {
namespace {

using engine::Time;
using engine::Vector3;

// --- Time ------------------------------------------------------------------------

TEST_F(ActionCameraTest, TheTimeScaleHalvesItsDistanceToTheTargetEveryFrame) {
    Rig<AP_BulletFollowPreset>();
    cam->Slowmotion(0.02f, 10.0f);
    for (float expected : {0.51f, 0.265f, 0.1425f}) {
        Frames(1);
        EXPECT_NEAR(Time::timeScale(), expected, 1e-5f);
        // The step shrinks with the scale: as many physics steps per real second.
        EXPECT_NEAR(Time::fixedDeltaTime(), 0.02f * expected, 1e-6f);
    }
}

TEST_F(ActionCameraTest, ASlowMotionHoldsForItsRealTimeThenTimeReturns) {
    Rig<AP_BulletFollowPreset>();
    cam->SlowmotionNow(0.1f, 1.0f);
    Frames(45);  // 0.9 real seconds, only 0.09 of game time
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.1f);
    Frames(10);
    EXPECT_FLOAT_EQ(cam->timeScaleTarget, 1.0f);
    EXPECT_FALSE(cam->timeSetByASK);
    Frames(30);
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
    EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), 0.02f);
}

TEST_F(ActionCameraTest, APresetIsDrawnAtRandomUnlessAValidIndexIsFixed) {
    Rig<AP_BulletFollowPreset>();
    engine::GameObject& extra = scene().Create("Second");
    auto& second = extra.AddComponent<AP_FastHit>();
    cam->ActionPresets.push_back(&second);
    struct Case {
        bool random;
        int index;
        size_t kinds;  // distinct presets over many shots
    };
    for (Case c : {Case{true, 1, 2}, Case{false, 1, 1}, Case{false, -1, 2}, Case{false, 2, 2}}) {
        cam->RandomIndex = c.random;
        cam->PresetIndex = c.index;
        std::set<AS_ActionPreset*> seen;
        for (int i = 0; i < 64; ++i) seen.insert(cam->GetPresets());
        EXPECT_EQ(seen.size(), c.kinds) << c.random << " " << c.index;
        if (c.kinds == 1) {
            EXPECT_EQ(*seen.begin(), &second);
        }
    }
    cam->ActionPresets.clear();
    EXPECT_EQ(cam->GetPresets(), nullptr);
}

// --- The view --------------------------------------------------------------------

TEST_F(ActionCameraTest, TheViewComesBackToTheCamerasItWasTakenFrom) {
    Rig<AP_BulletFollowPreset>();
    cam->ActionBullet(1.0f);
    Frames(1);
    EXPECT_TRUE(ViewTaken());
    EXPECT_FALSE(gunView->enabled());

    // While the action lasts nobody else may show through.
    gunView->SetEnabled(true);
    // Cameras made during the action belong to whoever made them; one that went
    // away is simply not given back.
    engine::Camera& madeOn = scene().Create("MadeOn").AddComponent<engine::Camera>();
    engine::Camera& madeOff = scene().Create("MadeOff").AddComponent<engine::Camera>();
    madeOff.SetEnabled(false);
    engine::GameObject& doomed = scene().Create("Doomed");
    doomed.AddComponent<engine::Camera>();
    Frames(1);
    EXPECT_FALSE(gunView->enabled());
    engine::Destroy(doomed);

    Frames(50);  // past the second of action
    EXPECT_FALSE(cam->InAction);
    EXPECT_TRUE(ViewNormal());
    EXPECT_TRUE(madeOn.enabled());
    EXPECT_FALSE(madeOff.enabled());
}

TEST_F(ActionCameraTest, TheSpotLightShinesExactlyWhileTheActionCameraShows) {
    Rig<AP_BulletFollowPreset>();
    auto& light = scene().Create("Lamp").AddComponent<engine::Light>();
    cam->SpotLight = &light;
    Frames(1);
    EXPECT_FALSE(light.enabled());
    cam->ActionBullet(0.5f);
    Frames(1);
    EXPECT_TRUE(light.enabled());
    Frames(30);
    EXPECT_FALSE(light.enabled());
}

// --- Shots -----------------------------------------------------------------------

TEST_F(ActionCameraTest, AHitWithinTheFirstTwentyMetresNeverTakesTheView) {
    Rig<AP_BulletFollowPreset>();
    Box("Deer", Vector3(0, 0, 12));
    Fire(Vector3(0), kForward, {false, {}});
    for (int i = 0; i < 30; ++i) {
        Frames(1);
        ASSERT_TRUE(ViewNormal()) << "frame " << i;
        ASSERT_FLOAT_EQ(Time::timeScale(), 1.0f) << "frame " << i;
    }
    EXPECT_EQ(hits.size(), 1u);
}

TEST_F(ActionCameraTest, BulletFollowRidesAtHalfSpeedSlowsAtTheTargetAndHoldsTheHit) {
    Rig<AP_BulletFollowPreset>();
    const float deerZ = 200.0f;
    Box("Deer", Vector3(0, 0, deerZ));
    AS_Bullet& bullet = Fire(Vector3(0), kForward, {false, {}});
    Frames(1);
    EXPECT_TRUE(ViewTaken());
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.5f);
    EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), 0.01f);

    // Wherever the flight takes it, the bullet is in the middle of the picture.
    const auto bulletInView = [&] {
        const Vector3 v = own->WorldToViewportPoint(bullet.transform().position());
        return v.z > 0.0f && std::abs(v.x - 0.5f) < 0.1f && std::abs(v.y - 0.5f) < 0.1f;
    };
    const double shot = Time::realtimeSinceStartup();
    int frames = 0;
    while (cam->timeScaleTarget == 0.5f && frames++ < 400) {
        Frames(1);
        ASSERT_TRUE(bulletInView()) << "frame " << frames;
    }
    EXPECT_LT(Time::realtimeSinceStartup() - shot, 3.0);
    // The look-ahead saw the deer: almost frozen, with the deer within its 40 m.
    EXPECT_FLOAT_EQ(cam->timeScaleTarget, 0.015f);
    EXPECT_GT(bullet.transform().position().z, deerZ - 1.0f - 40.0f - 8.0f);
    EXPECT_TRUE(ViewTaken());

    while (!cam->HitTarget && frames++ < 800) {
        ASSERT_TRUE(bulletInView()) << "frame " << frames;
        Frames(1);
    }
    ASSERT_TRUE(cam->HitTarget);
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.1f);
    EXPECT_FLOAT_EQ(cam->TimeDuration, 2.0f);
    EXPECT_FLOAT_EQ(cam->FOVTarget, cam->normalFOV());

    Frames(95);  // 1.9 s: the hit is still being watched
    EXPECT_TRUE(ViewTaken());
    Frames(10);
    EXPECT_TRUE(ViewNormal());
    EXPECT_GT(Time::timeScale(), 0.9f);
}

TEST_F(ActionCameraTest, ABulletSpentOnTheGroundEndsTheViewAtOnce) {
    Rig<AP_BulletFollowPreset>();
    // The straight start-up detection sees the deer behind the bank.
    Box("Bank", Vector3(0, 0, 100), Vector3(6, 6, 1), false, "scene");
    Box("Deer", Vector3(0, 0, 150));
    AS_Bullet& bullet = Fire(Vector3(0), kForward, {false, {}});
    Frames(1);
    ASSERT_TRUE(ViewTaken());
    int frames = 0;
    while (!bullet.isDestroyed() && frames++ < 100) Frames(1);
    ASSERT_TRUE(bullet.isDestroyed());
    EXPECT_TRUE(hits.empty());
    EXPECT_TRUE(ViewNormal());
    EXPECT_FALSE(cam->InAction);
    // Time recovers from where the flight left it.
    const float before = Time::timeScale();
    Frames(1);
    EXPECT_NEAR(1.0f - Time::timeScale(), (1.0f - before) * 0.5f, 1e-5f);
}

TEST_F(ActionCameraTest, EachPresetFilmsADistantShotItsOwnWay) {
    struct Case {
        const char* name;
        AS_ActionCamera& (ActionCameraTest::*rig)();
        std::vector<float> slowMotions;
        bool takesView;
        float hitScale;  // set at the very hit; 0 when the hit sets none
    };
    const Case cases[] = {
        {"bullet follow",
         &ActionCameraTest::Rig<AP_BulletFollowPreset>,
         {0.5f, 0.015f, 0.1f},
         true,
         0.1f},
        {"fast hit", &ActionCameraTest::Rig<AP_FastHit>, {0.5f, 0.2f}, true, 0.0f},
        {"hit slow", &ActionCameraTest::Rig<AP_HitSlowPreset>, {0.5f, 0.02f, 0.03f}, true, 0.03f},
        {"slow hit", &ActionCameraTest::Rig<AP_SlowHitPreset>, {0.5f, 0.02f, 0.01f}, true, 0.01f},
        {"slow motion", &ActionCameraTest::Rig<AP_Slowmotion>, {0.1f}, false, 0.0f},
    };
    for (const Case& c : cases) {
        (this->*c.rig)();
        engine::GameObject& deer = Box("Deer", Vector3(0, 0, 200));
        const engine::Ref<engine::GameObject> bullet =
            &Fire(Vector3(0), kForward, {false, {}}).gameObject();
        std::vector<float> targets;
        bool tookView = false;
        float hitScale = 0.0f;
        for (int i = 0; i < 900 && !(cam->HitTarget && !cam->InAction); ++i) {
            const bool hitBefore = cam->HitTarget;
            Frames(1);
            tookView = tookView || ViewTaken();
            if (cam->timeSetByASK && cam->timeScaleTarget != 1.0f &&
                (targets.empty() || targets.back() != cam->timeScaleTarget))
                targets.push_back(cam->timeScaleTarget);
            if (!hitBefore && cam->HitTarget) hitScale = Time::timeScale();
        }
        EXPECT_EQ(hits.size(), 1u) << c.name;
        EXPECT_EQ(targets, c.slowMotions) << c.name;
        EXPECT_EQ(tookView, c.takesView) << c.name;
        if (c.hitScale > 0.0f) {
            EXPECT_FLOAT_EQ(hitScale, c.hitScale) << c.name;
        }
        EXPECT_TRUE(ViewNormal()) << c.name;

        hits.clear();
        for (engine::Ref<engine::GameObject> go :
             {engine::Ref(deer), bullet, engine::Ref(cam->gameObject())})
            if (go) engine::Destroy(*go);
        Frames(1);
    }
}

// --- Obstacles and ground --------------------------------------------------------

struct ObstacleCase {
    const char* label;
    bool receiver;
    int layer;
    bool collision;
    float cameraZ;  // where the camera ends up
};

TEST_F(ActionCameraTest, AWallPullsTheCameraInFrontOfItButAnAnimalDoesNot) {
    Rig<AP_BulletFollowPreset>();
    const ObstacleCase cases[] = {
        {"wall", false, 0, true, 10.1f},  // its near face, seen from the look-at point
        {"animal", true, 0, true, 0.0f},
        {"rifle layer", false, 11, true, 0.0f},
        {"collision off", false, 0, false, 0.0f},
    };
    for (const ObstacleCase& c : cases) {
        engine::GameObject& wall = Box("Wall", Vector3(0, 0, 10), Vector3(4, 4, 0.2f), c.receiver);
        wall.SetLayer(c.layer);
        cam->ActionBullet(5.0f);
        cam->CollisionEnabled = c.collision;
        cam->LengthMult = 1.0f;
        cam->SetLookAtPosition(Vector3(0, 0, 20));
        cam->SetPosition(Vector3(0), false);
        Frames(4);
        EXPECT_NEAR(cam->transform().position().z, c.cameraZ, 1e-3f) << c.label;
        EXPECT_EQ(cam->onWallCollision, c.cameraZ > 0.0f) << c.label;
        cam->ClearTarget();
        engine::Destroy(wall);
        Frames(1);
    }
}

TEST_F(ActionCameraTest, ACameraPulledInFrontOfASlopeStaysAMetreAboveIt) {
    Rig<AP_BulletFollowPreset>();
    Box("Hillside", Vector3(0, -0.5f, 10), Vector3(40, 1, 40), false);  // top at 0
    cam->ActionBullet(5.0f);
    cam->LengthMult = 1.0f;
    // Watching a point just above the ground from below the hill's crest: the ray
    // back to the camera runs into the ground itself.
    cam->SetLookAtPosition(Vector3(0, 0.5f, 20));
    cam->SetPosition(Vector3(0, -3.0f, 8), false);
    Frames(4);
    EXPECT_GT(cam->transform().position().z, 17.0f);  // pulled in to where the ray met the ground
    EXPECT_NEAR(cam->transform().position().y, 1.0f, 1e-3f);
}

struct GroundCase {
    const char* label;
    int layer;
    bool inAction;
    float cameraY;
};

TEST_F(ActionCameraTest, InActionTheCameraKeepsAMetreAboveWhatLiesBelow) {
    Rig<AP_BulletFollowPreset>();
    const GroundCase cases[] = {
        {"ground", 0, true, 1.0f},
        {"rifle layer", 11, true, 0.6f},
        {"idle", 0, false, 0.6f},
    };
    for (const GroundCase& c : cases) {
        engine::GameObject& ground =
            Box("Ground", Vector3(0, -0.5f, 0), Vector3(40, 1, 40), false);  // top at 0
        ground.SetLayer(c.layer);
        if (c.inAction) cam->ActionBullet(5.0f);
        cam->SetLookAtPosition(Vector3(0, 0.6f, 20));
        cam->SetPosition(Vector3(0, 0.6f, 0), false);
        Frames(4);
        EXPECT_NEAR(cam->transform().position().y, c.cameraY, 1e-4f) << c.label;
        cam->ClearTarget();
        engine::Destroy(ground);
        Frames(1);
    }
}

TEST_F(ActionCameraTest, TheGroundLiftNeverLowersAHigherTarget) {
    Rig<AP_BulletFollowPreset>();
    Box("Ground", Vector3(0, -0.5f, 0), Vector3(40, 1, 40), false);  // top at 0
    cam->ActionBullet(5.0f);
    cam->Damping = 0.05f;  // slow enough to stay within the metre above ground for a step
    cam->SetLookAtPosition(Vector3(0, 0.6f, 20));
    cam->SetPosition(Vector3(0, 0.2f, 0), false);
    cam->SetPosition(Vector3(0, 12.0f, 0), true);
    Frames(4);
    EXPECT_FLOAT_EQ(cam->cameraPosition.y, 12.0f);
    EXPECT_GT(cam->transform().position().y, 1.0f);
}

// --- Pause and leaving -------------------------------------------------------------

TEST_F(ActionCameraTest, ThePauseHoldsSlowMotionStillAndItResumesWhereItWas) {
    Rig<AP_BulletFollowPreset>();
    cam->ActionBullet(2.0f);
    cam->SlowmotionNow(0.2f, 1.0f);
    Frames(25);  // half the slow motion's second
    const Vector3 where = cam->transform().position();
    cam->SetPosition(where + Vector3(0, 0, 5), true);

    Pause(true);
    Frames(150);  // three real seconds: longer than both holds
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.0f);
    EXPECT_TRUE(ViewTaken());
    EXPECT_TRUE(cam->timeSetByASK);
    EXPECT_EQ(cam->transform().position(), where);

    // Back at the interrupted scale with the resume itself: one frame at full speed
    // would carry a bullet a hundred metres and more.
    Pause(false);
    EXPECT_NEAR(Time::timeScale(), 0.2f, 1e-5f);
    EXPECT_NEAR(Time::fixedDeltaTime(), 0.004f, 1e-6f);
    Frames(1);
    EXPECT_NEAR(Time::timeScale(), 0.2f, 1e-5f);
    Frames(20);  // 0.9 s of the hold now gone
    EXPECT_FLOAT_EQ(cam->timeScaleTarget, 0.2f);
    EXPECT_TRUE(ViewTaken());
    Frames(10);
    EXPECT_FLOAT_EQ(cam->timeScaleTarget, 1.0f);
    Frames(55);  // the two seconds of action are over
    EXPECT_TRUE(ViewNormal());
}

TEST_F(ActionCameraTest, ASlowMotionAskedForDuringThePauseWaitsForTheResume) {
    Rig<AP_BulletFollowPreset>();
    Pause(true);
    // The bullet's first frame falls inside the pause: neither the clock nor the
    // physics step may move.
    cam->SlowmotionNow(0.5f, 3.0f);
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.0f);
    EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), 0.02f);
    Frames(30);
    cam->TimeSetNow(0.1f);
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.0f);
    EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), 0.02f);

    Pause(false);  // the latest request takes effect with the resume
    EXPECT_NEAR(Time::timeScale(), 0.1f, 1e-6f);
    EXPECT_NEAR(Time::fixedDeltaTime(), 0.002f, 1e-7f);
    EXPECT_TRUE(cam->timeSetByASK);
}

TEST_F(ActionCameraTest, WithAnotherTimeSystemASlowMotionStillEndsAtFullSpeed) {
    Rig<AP_BulletFollowPreset>();
    cam->HaveAnotherTimeSytem = true;
    cam->SlowmotionNow(0.1f, 1.0f);
    Frames(45);
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.1f);
    Frames(45);  // the hold is over and the scale has eased back
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
    EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), 0.02f);
    // From there the other system owns the clock again.
    Time::SetTimeScale(0.7f);
    Frames(5);
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.7f);
    Time::SetTimeScale(1.0f);
}

TEST_F(ActionCameraTest, LeavingTheSceneInSlowMotionLeavesNoSlowClockBehind) {
    for (bool paused : {false, true}) {
        eng.scenes().SetBuildList(
            {{"Range", [this](engine::Scene& range) { Build<AP_BulletFollowPreset>(range); }},
             {"Next", [](engine::Scene&) {}}});
        ASSERT_TRUE(eng.scenes().LoadScene("Range"));
        eng.scenes().ProcessPendingLoads();
        Frames(2);
        cam->SlowmotionNow(0.05f, 5.0f);
        Frames(2);
        if (paused) Pause(true);
        ASSERT_TRUE(eng.scenes().LoadScene("Next"));
        eng.scenes().ProcessPendingLoads();
        EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), 0.02f) << paused;
        // A pause belongs to the level flow, which sets time back when it leaves.
        EXPECT_FLOAT_EQ(Time::timeScale(), paused ? 0.0f : 1.0f) << paused;
        Pause(false);
    }
}

}  // namespace
}  // namespace weapontest
