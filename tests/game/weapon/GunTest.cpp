// The rifle's cycle with real animation clips: cadence, chamber, magazine, bolt and
// reload; zoom levels and their events; the weapon holder's switching; where
// bullets leave from.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/animation/Animation.h"
#include "engine/animation/AnimationClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/gui/GuiSubsystem.h"
#include "engine/render/components/Camera.h"
#include "engine/render/components/MeshRenderer.h"
#include "engine/render/resources/Texture.h"
#include "game/core/EventManager.h"
#include "game/menu/MainMenu.h"
#include "game/weapon/Gun.h"
#include "game/weapon/GunHanddle.h"
#include "game/weapon/WeaponZoom.h"
#include "game/weapon/look/FPSController.h"
#include "tests/support/StillClip.h"

namespace {

using engine::Vector3;

// Plays a rifle through its holder and watches what comes out. Calls such as Shoot, Reload and
// ZoomToggle go to the holder, which passes them to its current gun; stepped frames then advance
// the animation clips that time the bolt and the reload. Results are read from the gun's state and
// counters, from bullets found by name, from spent cases, sounds, events and the GUI draw list. A
// gun has to be in place before the holder's first frame to be picked up by itself; later ones are
// added to its list by hand. The clip lengths here are what the expected times are worked out
// from.
constexpr float kBoltLength = 1.0f;    // seconds
constexpr float kReloadLength = 2.0f;  // seconds

using testsupport::StillClip;

// Makes a silent clip. Its name is what OneShots() reports, so each sound of the gun needs a
// different one.
engine::AudioClipPtr Sound(const char* name) {
    auto clip = std::make_shared<engine::AudioClip>();
    clip->name = name;
    clip->samples.assign(4410, 0);
    return clip;
}

// Holds the engine and a player with two cameras and a weapon holder. The order of the members
// matters: they are initialised from top to bottom, and the audio, GUI, events and player
// references are all obtained through eng, which therefore comes first. The plain pointers stay
// null until SetUp fills them, and the scene owns what they point to.
class GunTest : public ::testing::Test {
protected:
    engine::Engine eng;
    engine::AudioSystem& audio = eng.Add(std::make_unique<engine::AudioSystem>(
        eng, engine::AudioSystem::Options{engine::AudioSystem::Backend::Null}));
    engine::GuiSubsystem& gui = eng.Get<engine::GuiSubsystem>();
    EventManager& events = scene().Create("Events").AddComponent<EventManager>();
    engine::GameObject& player = scene().Create("Player");
    FPSController* look = nullptr;
    engine::Camera* view = nullptr;
    engine::Camera* weaponView = nullptr;
    GunHanddle* holder = nullptr;
    int shells = 0;

    engine::Scene& scene() { return eng.scenes().activeScene(); }
    void Frames(int n, double dt = 0.02) {
        for (int i = 0; i < n; ++i) eng.Frame(dt);
    }
    // Adding a half rounds to the nearest frame, so a quotient just under a whole number does not
    // lose one: 0.1 s gives 5 frames and 0.12 s gives 6.
    void Seconds(double s) { Frames(static_cast<int>(s / 0.02 + 0.5)); }
    // Steps frames until `done` holds; the seconds that took (or -1 after `limit`).
    double Until(const std::function<bool()>& done, double limit = 5.0) {
        // The condition is tested before a frame is run, so one that already holds returns 0, and
        // the result is exact to one frame of 0.02 s. The -1 on a timeout falls outside the ranges
        // the callers expect.
        for (int frames = 0; frames * 0.02 <= limit; ++frames) {
            if (done()) return frames * 0.02;
            Frames(1);
        }
        return -1.0;
    }
    // Objects waiting to be destroyed still sit in the world's list, so they are left out of the
    // count.
    int Count(const char* name) {
        int n = 0;
        for (const auto& go : eng.world().objects())
            if (!go->destroyRequested() && go->name() == name) ++n;
        return n;
    }
    // Reads the sounds the audio system holds at this moment; looping or ordinary playback is
    // skipped.
    std::vector<std::string> OneShots() {
        std::vector<std::string> out;
        for (const auto& s : audio.Sounds())
            if (s.oneShot && s.clip) out.push_back(s.clip->name);
        return out;
    }

    // A rifle with the default values, its four clips and a spent-case template.
    Gun& AddGun(const std::string& name, bool withReload = true) {
        engine::GameObject& go = scene().Create(name);
        // Being a child of the holder is how a gun is found in the holder's first frames.
        go.transform().SetParent(&holder->transform(), false);
        auto& anim = go.AddComponent<engine::Animation>();
        anim.playAutomatically = false;
        anim.AddClip(StillClip("Idle", 1.0f, engine::WrapMode::Loop));
        anim.AddClip(StillClip("Shoot", 0.3f, engine::WrapMode::Once));
        // ClampForever holds the clip at its end where Once would stop it. The gun acts on marks
        // late in Bolt and Reload, so a long frame that steps past the end still leaves a position
        // to read.
        anim.AddClip(StillClip("Bolt", kBoltLength, engine::WrapMode::ClampForever));
        if (withReload)
            anim.AddClip(StillClip("Reload", kReloadLength, engine::WrapMode::ClampForever));
        go.AddComponent<engine::AudioSource>().playOnAwake = false;
        auto& gun = go.AddComponent<Gun>();
        gun.Bullets = engine::Template("Bullet", [](engine::GameObject&) {});
        // Runs for each case made from the template and so counts them. It captures the fixture,
        // so the template must not outlive the test.
        gun.Shell = engine::Template("Case", [this](engine::GameObject&) { ++shells; });
        engine::GameObject& spawn = scene().Create("ShellSpawn");
        spawn.transform().SetParent(&go.transform(), false);
        gun.ShellSpawn = &spawn;
        // Index 0 is also the index of the unzoomed gun; the first toggle goes to index 1, which
        // is 20 degrees.
        gun.ZoomFOVLists = {40.0f, 20.0f, 10.0f, 5.0f, 2.5f};
        gun.SoundGunFire = Sound("Shot");
        gun.SoundBoltStart = Sound("BoltStart");
        gun.SoundBoltEnd = Sound("BoltEnd");
        gun.SoundReloadStart = Sound("ReloadStart");
        gun.SoundReloadEnd = Sound("ReloadEnd");
        return gun;
    }

    void SetUp() override {
        // This is a static that outlives a test, and one test below sets it to 1, so it is put
        // back before each gun is picked.
        MainMenu::SelectedWeapon = 0;
        look = &player.AddComponent<FPSController>();
        engine::GameObject& cam = scene().Create("FPSCamera");
        cam.transform().SetParent(&player.transform(), false);
        view = &cam.AddComponent<engine::Camera>();
        view->fieldOfView = 60.0f;
        engine::GameObject& gunCam = scene().Create("WeaponCamera");
        gunCam.transform().SetParent(&cam.transform(), false);
        weaponView = &gunCam.AddComponent<engine::Camera>();
        // The look controller is given the camera that draws the rifle, which goes dark while
        // zoomed.
        look->GunView = weaponView;
        engine::GameObject& rig = scene().Create("WeaponRig");
        rig.transform().SetParent(&cam.transform(), false);
        holder = &rig.AddComponent<GunHanddle>();
        holder->FPScamera = view;
    }

    // The holder selects the rifle during these frames, so a test may call Shoot, Reload or the
    // zoom on the holder straight away.
    Gun& ReadyGun() {
        Gun& gun = AddGun("Rifle");
        Frames(15);  // 0.3 s: past the first FireRate window
        return gun;
    }
};

TEST_F(GunTest, BoltActionShotCoolsDownThenWorksTheBoltAndChambers) {
    Gun& gun = ReadyGun();
    ASSERT_EQ(holder->CurrentGun.Get(), &gun);
    holder->Shoot();
    EXPECT_EQ(Count("Bullet"), 1);
    // The shot spends the chambered cartridge only; the magazine is not touched until the bolt
    // works.
    EXPECT_EQ(gun.AmmoIn, 0);
    EXPECT_EQ(gun.Clip, 30);
    EXPECT_EQ(gun.gunState(), Gun::kCoolingDown);
    EXPECT_FLOAT_EQ(look->stunY, gun.KickPower);
    Frames(1);
    EXPECT_EQ(OneShots(), std::vector<std::string>{"Shot"});

    // 0.8 s of cool-down, then the bolt starts on the next frame.
    EXPECT_NEAR(Until([&] { return gun.gunState() == Gun::kBolting; }), 0.8, 0.05);
    // The bolt takes the cartridge from the magazine as it starts but chambers it only at the end,
    // so in between it is in neither count: 29 and 0.
    EXPECT_EQ(gun.Clip, 29);
    EXPECT_EQ(gun.AmmoIn, 0);
    EXPECT_EQ(shells, 0);
    // The spent case flies at 35 % of the one-second bolt clip...
    EXPECT_NEAR(Until([&] { return shells == 1; }), 0.35, 0.05);
    EXPECT_EQ(gun.gunState(), Gun::kBolting);
    // ...and the cartridge is chambered past 90 %.
    EXPECT_NEAR(Until([&] { return gun.gunState() == Gun::kReady; }), 0.55, 0.05);
    EXPECT_EQ(gun.AmmoIn, 1);
    EXPECT_EQ(shells, 1);
    holder->Shoot();
    EXPECT_EQ(Count("Bullet"), 2);
}

TEST_F(GunTest, ShotsAreRefusedUntilTheGunIsReadyAndFireRateHasPassed) {
    Gun& gun = ReadyGun();
    holder->Shoot();
    // The waits add up. The first try comes 0.1 s into the 0.8 s cool-down, the second at 0.9 s,
    // about 0.1 s into the bolt.
    struct Phase {
        const char* name;
        double wait;  // seconds after the previous phase
        int expectedState;
    };
    const Phase phases[] = {
        {"cool-down", 0.1, Gun::kCoolingDown},
        {"bolt", 0.8, Gun::kBolting},
    };
    for (const Phase& p : phases) {
        Seconds(p.wait);
        ASSERT_EQ(gun.gunState(), p.expectedState) << p.name;
        holder->Shoot();
        EXPECT_EQ(Count("Bullet"), 1) << p.name;
    }
    // Now 1.9 s after the shot, past the 0.8 s of cool-down and 0.9 s of bolt. The refused shots
    // must not have restarted either of them.
    Seconds(1.0);
    ASSERT_EQ(gun.gunState(), Gun::kReady);
    holder->Reload();
    Frames(2);
    ASSERT_EQ(gun.gunState(), Gun::kReloading);
    holder->Shoot();
    EXPECT_EQ(Count("Bullet"), 1) << "reload";

    // A semi-automatic rifle is ready at once, but not within FireRate.
    Gun& semi = AddGun("Semi");
    semi.SemiAuto = true;
    // This gun joins after the holder has set itself up, so the test gives it its camera and
    // enters it in the list.
    semi.NormalCamera = view;
    holder->Guns.emplace_back(&semi);
    holder->SwitchGun(1);
    Seconds(0.3);
    const int shellsBefore = shells;
    holder->Shoot();
    EXPECT_EQ(Count("Bullet"), 2);
    EXPECT_EQ(semi.gunState(), Gun::kReady);
    // A semi-automatic gun chambers the next cartridge with the shot itself, so the magazine drops
    // at once and no bolt state follows.
    EXPECT_EQ(semi.Clip, 29);
    EXPECT_EQ(shells, shellsBefore + 1);  // ejected with the shot
    // Still too early at 0.1 s after the shot; the further 0.12 s make 0.22 s, which is past
    // FireRate.
    Seconds(0.1);
    holder->Shoot();
    EXPECT_EQ(Count("Bullet"), 2);
    Seconds(0.12);
    holder->Shoot();
    EXPECT_EQ(Count("Bullet"), 3);
}

TEST_F(GunTest, EmptyingTheMagazineGoesStraightToAReloadThatCancelsTheZoom) {
    Gun& gun = ReadyGun();
    // One in the magazine and one in the chamber leave exactly two shots.
    gun.Clip = 1;
    holder->Shoot();
    Seconds(2.0);  // cool-down and bolt: the last cartridge is chambered
    ASSERT_EQ(gun.Clip, 0);
    ASSERT_EQ(gun.AmmoIn, 1);
    holder->ZoomToggle();
    ASSERT_TRUE(gun.Zooming);
    // This shot leaves both chamber and magazine empty, which is the case that skips the
    // cool-down.
    holder->Shoot();
    EXPECT_EQ(gun.gunState(), Gun::kReloadRequested);  // no cool-down
    Frames(1);
    EXPECT_EQ(gun.gunState(), Gun::kReloading);
    EXPECT_FALSE(gun.Zooming);
    // Done at 80 % of the two-second clip.
    EXPECT_NEAR(Until([&] { return gun.gunState() != Gun::kReloading; }), 1.6, 0.05);
    EXPECT_EQ(gun.gunState(), Gun::kReady);
    EXPECT_EQ(gun.Clip, 30);
    EXPECT_EQ(gun.AmmoPack, 90);  // infinite ammunition never draws on the pack
    Frames(1);
    EXPECT_EQ(gun.gunState(), Gun::kBolting);  // the chamber is empty: work the bolt
    EXPECT_EQ(gun.Clip, 29);
}

// One reload and its outcome. clipAfter is the magazine as filled, before the bolt takes its first
// cartridge, and packAfter is what remains in reserve.
struct ReloadCase {
    bool infinite;
    int pack;
    int clipAfter;
    int packAfter;
};

// Each case on a fresh rifle, so one case's leftovers cannot pass for the next one's result.
class ReloadTest : public GunTest, public ::testing::WithParamInterface<ReloadCase> {};

TEST_P(ReloadTest, ManualReloadDiscardsChamberAndMagazineAndPaysFromThePack) {
    const ReloadCase c = GetParam();
    Gun& gun = ReadyGun();
    gun.InfinityAmmo = c.infinite;
    gun.AmmoPack = c.pack;
    // These 17 are lost, not returned: a finite pack of 90 ends at 60, not at 77.
    gun.Clip = 17;
    holder->Reload();
    EXPECT_EQ(gun.AmmoIn, 0);
    EXPECT_EQ(gun.Clip, 0);
    EXPECT_EQ(gun.gunState(), Gun::kReloadRequested);
    // The reload is done after 1.6 of these 2 seconds, so the bolt is already working and has
    // taken one cartridge, hence the - 1 below.
    Seconds(kReloadLength);
    EXPECT_EQ(gun.gunState(), Gun::kBolting);
    EXPECT_EQ(gun.Clip, c.clipAfter - 1);
    EXPECT_EQ(gun.AmmoPack, c.packAfter);
    Seconds(kBoltLength);
    EXPECT_EQ(gun.gunState(), Gun::kReady);
}

// In turn: an infinite pack stays at 90; a finite one pays 90 - 30 = 60; a pack of 10 fills the
// magazine only to 10 and stops at 0.
INSTANTIATE_TEST_SUITE_P(GunTest, ReloadTest,
                         ::testing::Values(ReloadCase{true, 90, 30, 90},
                                           ReloadCase{false, 90, 30, 60},
                                           ReloadCase{false, 10, 10, 0}));

TEST_F(GunTest, WithoutAmmunitionTheGunNeverFires) {
    Gun& gun = ReadyGun();
    gun.InfinityAmmo = false;
    gun.AmmoPack = 0;
    // Empties the chamber and the magazine, and the empty pack cannot refill them.
    holder->Reload();
    for (int i = 0; i < 20; ++i) {
        Frames(1);
        // The request may come back again and again, but it must not turn into a reload, a bolt or
        // a shot.
        EXPECT_TRUE(gun.gunState() == Gun::kReady || gun.gunState() == Gun::kReloadRequested);
        holder->Shoot();
    }
    EXPECT_EQ(Count("Bullet"), 0);
    // Not even the reload sounds may play for a reload that cannot happen.
    EXPECT_EQ(OneShots(), std::vector<std::string>{});
}

TEST_F(GunTest, GunWithoutAReloadClipSkipsTheReload) {
    Gun& gun = AddGun("Plain", false);
    Frames(15);
    holder->Reload();
    Frames(1);
    EXPECT_EQ(gun.gunState(), Gun::kReady);
    // The request ends without loading, so kReady here speaks of the state and not of ammunition.
    EXPECT_EQ(gun.Clip, 0);
}

TEST_F(GunTest, ZoomToggleStepsThroughTheLevelsAndLeavesAfterTheLast) {
    Gun& gun = ReadyGun();
    int zooms = 0;
    int leaves = 0;
    // The two events split the cycle: onZoom is raised for each step inward and onToggleZoom for
    // leaving.
    events.onZoom.AddListener([&] { ++zooms; });
    events.onToggleZoom.AddListener([&] { ++leaves; });
    const int n = static_cast<int>(gun.ZoomFOVLists.size());
    // With five levels, four toggles visit indices 1 to 4, and the fifth leaves and returns to 0.
    for (int i = 1; i < n; ++i) {
        holder->ZoomToggle();
        EXPECT_TRUE(gun.Zooming);
        EXPECT_EQ(gun.IndexZoom, i);
    }
    EXPECT_EQ(zooms, n - 1);
    EXPECT_EQ(leaves, 0);
    holder->ZoomToggle();
    EXPECT_FALSE(gun.Zooming);
    EXPECT_EQ(gun.IndexZoom, 0);
    EXPECT_EQ(zooms, n - 1);
    EXPECT_EQ(leaves, 1);

    holder->ZoomToggle();
    holder->HideZoomer();  // leaves from any level
    EXPECT_FALSE(gun.Zooming);
    EXPECT_EQ(leaves, 2);
}

TEST_F(GunTest, ZoomEasesTheFieldOfViewAndSlowsTheLook) {
    Gun& gun = ReadyGun();
    holder->ZoomToggle();  // level 1: 20 degrees
    Frames(1);
    EXPECT_NEAR(view->fieldOfView, 60.0f - 4.0f, 1e-4f);  // one tenth of the way
    // The sensitivity follows the level's target of 20 degrees, giving 0.32, and not the 56
    // degrees the view has eased to so far.
    EXPECT_NEAR(gun.mouseSensitiveZoom(), 20.0f * 0.016f, 1e-6f);
    Frames(1);
    // The look controller takes the zoomed sensitivity the frame after it is computed.
    EXPECT_NEAR(look->sensitivityXMult, 20.0f * 0.016f, 1e-6f);
    EXPECT_TRUE(look->Noise);
    EXPECT_FALSE(weaponView->enabled());  // the rifle is hidden while zoomed
    // A tenth of the remaining gap closes per frame, so after 102 frames less than 0.001 of the
    // first 40 degrees is left.
    Frames(100);
    EXPECT_NEAR(view->fieldOfView, 20.0f, 0.01f);

    holder->ZoomAdjust(+1);
    holder->ZoomAdjust(+1);
    holder->ZoomAdjust(+1);
    // From level 1 the fourth step would reach 5; it stops at the last index, 4, and unlike the
    // toggle does not leave the zoom.
    holder->ZoomAdjust(+1);
    EXPECT_EQ(gun.IndexZoom, 4);
    holder->ZoomAdjust(-1);
    EXPECT_EQ(gun.IndexZoom, 3);

    holder->Zoom();  // out
    Frames(100);
    EXPECT_NEAR(view->fieldOfView, 60.0f, 0.01f);
    EXPECT_FLOAT_EQ(look->sensitivityYMult, gun.MouseSensitive);
    EXPECT_FALSE(look->Noise);
    EXPECT_TRUE(weaponView->enabled());
}

TEST_F(GunTest, BulletsLeaveFromTheCentreOfTheViewAlongTheAim) {
    Gun& gun = ReadyGun();
    engine::Transform& cam = view->transform();
    // No frame runs between this and the shot, so the look controller cannot turn the camera away.
    // A yaw of 90 degrees points forward along +x.
    cam.SetPositionAndRotation(Vector3(3, 2, 1), engine::math::Euler(0, 90, 0));
    gun.Offset = engine::Vector2(0, 20);  // 0.02 up
    holder->Shoot();
    engine::GameObject* bullet = engine::GameObject::Find("Bullet");
    ASSERT_NE(bullet, nullptr);
    const Vector3 pos = bullet->transform().position();
    EXPECT_NEAR(engine::math::Distance(pos, Vector3(3, 2, 1)), 0.0f, 1e-3f);
    const Vector3 expected = engine::math::Normalize(Vector3(1, 0.02f, 0));
    // The dot product of two unit vectors is 1 only when they agree. Without the offset it would
    // be about 0.9998 and fail.
    EXPECT_NEAR(engine::math::Dot(bullet->transform().forward(), expected), 1.0f, 1e-6f);
}

TEST_F(GunTest, SwitchGunActivatesOneGunAndOutOfRangeLeavesThemAllInactive) {
    // Index 1 is out of range while the holder has a single gun, so that gun is switched off and
    // none is current.
    MainMenu::SelectedWeapon = 1;
    Gun& only = AddGun("Only");
    Frames(1);
    EXPECT_FALSE(only.gameObject().activeSelf());
    EXPECT_EQ(holder->CurrentGun.Get(), nullptr);

    Gun& second = AddGun("Second");
    holder->Guns.emplace_back(&second);
    holder->SwitchGun(1);
    EXPECT_TRUE(second.gameObject().activeSelf());
    EXPECT_FALSE(only.gameObject().activeSelf());
    EXPECT_EQ(holder->GunIndex, 1);
    EXPECT_FLOAT_EQ(second.transform().localPosition().y, -1.11f);
    // Without an argument the next index is taken: after 1, the last of two guns, comes 0.
    holder->SwitchGun();  // wraps to the first
    EXPECT_EQ(holder->CurrentGun.Get(), &only);
    EXPECT_TRUE(only.gameObject().activeSelf());

    view->SetEnabled(false);  // no switching while the view camera is off
    holder->SwitchGun(1);
    EXPECT_EQ(holder->CurrentGun.Get(), &only);
}

TEST_F(GunTest, CrosshairWhileUnzoomedAndTheScopePictureWhileZoomedIn) {
    engine::Screen::SetSize(1280, 720);
    Gun& gun = AddGun("Rifle");
    gun.CrosshairImg =
        engine::TextureRef::From(engine::Texture::Solid(64, 32, engine::Color::White()));
    engine::GameObject& model = scene().Create("Model");
    model.transform().SetParent(&holder->transform(), false);
    model.AddComponent<engine::MeshRenderer>();
    auto& scope = holder->gameObject().AddComponent<WeaponZoom>();
    scope.FPSCamera = view;
    scope.CrosshairZoom =
        engine::TextureRef::From(engine::Texture::Solid(8, 8, engine::Color::Black()));
    Frames(15);
    ASSERT_EQ(gui.drawList().commands().size(), 1u);
    const auto& cross = gui.drawList().commands()[0];
    // The picture is drawn at its own size around the screen's centre, which puts its corner at
    // 608, 344.
    EXPECT_EQ(cross.rect, (engine::Rect{640 - 32, 360 - 16, 64, 32}));
    EXPECT_FLOAT_EQ(cross.color.a, 0.8f);

    holder->ZoomToggle();
    // Thirty frames bring the view to about 21.7 degrees; the 45 degree mark is passed after five.
    Frames(30);  // the view narrows past 45 degrees
    ASSERT_LE(view->fieldOfView, 45.0f);
    EXPECT_TRUE(scope.zoomed());
    EXPECT_FALSE(model.activeSelf());
    ASSERT_EQ(gui.drawList().commands().size(), 1u);  // the scope only; the gun draws nothing
    // A square of 1296 is larger than the screen, so its corner lies at -8, -288 and the scope
    // covers the view to its edges.
    const float side = 1.8f * 720.0f;
    EXPECT_EQ(gui.drawList().commands()[0].rect,
              (engine::Rect{640 - side / 2, 360 - side / 2, side, side}));

    // This toggle only moves on to level 2; HideZoomer is what leaves the zoom.
    holder->ZoomToggle();
    holder->HideZoomer();
    Frames(30);
    EXPECT_FALSE(scope.zoomed());
    EXPECT_TRUE(model.activeSelf());
}

}  // namespace
