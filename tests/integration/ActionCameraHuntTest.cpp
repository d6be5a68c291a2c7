// The bullet camera in the real hunting scene: the marksman's first shots at the
// first wave are filmed in slow motion and the view returns to the scope; with the
// setting off the scene's action camera stays off and time never slows, until the
// player switches it on.
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/components/Camera.h"
#include "engine/render/components/Light.h"
#include "engine/ui/Canvas.h"
#include "game/core/PlayerSettings.h"
#include "game/level/UIEvents.h"
#include "game/weapon/Gun.h"
#include "game/weapon/GunHanddle.h"
#include "game/weapon/actioncam/AS_ActionCamera.h"
#include "tests/support/HuntingFixture.h"

namespace {

struct Seen {
    bool viewTaken = false;  // the player's eye was off while the action camera showed
    bool slowed = false;
    bool lit = false;          // the camera's spot light was on
    bool hudHidden = false;    // the HUD was off while the action camera had the view
    bool hudOverFilm = false;  // ... or on over it, which it must never be
    bool hudBack = true;       // the HUD was on whenever the player's eye had the view
};

class ActionCameraHuntTest : public HuntingFixture {
protected:
    static engine::Canvas* Hud() {
        const UIEvents* hud = engine::FindObjectOfType<UIEvents>();
        return hud ? hud->GetComponent<engine::Canvas>() : nullptr;
    }
    // Plays until the marksman has killed `kills` animals, noting what the camera did.
    Seen PlayUntilKills(int kills) {
        Seen seen;
        engine::Camera* eye = engine::Camera::main();
        AS_ActionCamera* cam = engine::FindObjectOfType<AS_ActionCamera>();
        for (int frame = 0; frame < 60 * 120 && Marksman::runStats.kills < kills; ++frame) {
            eng.Frame(1.0 / 60.0);
            const float scale = engine::Time::timeScale();
            seen.slowed = seen.slowed || (scale > 0.0f && scale < 1.0f);
            if (cam && cam->MainCamera && cam->MainCamera->enabled() && !eye->enabled())
                seen.viewTaken = true;
            if (cam && cam->SpotLight && cam->SpotLight->enabled()) seen.lit = true;
            if (const engine::Canvas* hud = Hud()) {
                const bool filming = cam && cam->cameraTemp;
                if (filming) (hud->enabled() ? seen.hudOverFilm : seen.hudHidden) = true;
                if (!filming && eye->enabled() && !hud->enabled()) seen.hudBack = false;
            }
        }
        return seen;
    }
};

TEST_F(ActionCameraHuntTest, DistantKillsAreFilmedAndTheScopeComesBack) {
    LoadHunt();
    AS_ActionCamera* cam = engine::FindObjectOfType<AS_ActionCamera>();
    ASSERT_NE(cam, nullptr);
    EXPECT_EQ(cam->ActionPresets.size(), 5u);
    EXPECT_TRUE(cam->RandomIndex);
    engine::Camera* eye = engine::Camera::main();
    ASSERT_NE(eye, nullptr);
    engine::GameObject& marksman = eng.scenes().activeScene().Create("Marksman");
    marksman.AddComponent<Marksman>();

    const Seen seen = PlayUntilKills(2);
    EXPECT_EQ(Marksman::runStats.kills, 2);
    EXPECT_TRUE(seen.slowed);
    EXPECT_TRUE(seen.viewTaken);
    EXPECT_TRUE(seen.lit);
    EXPECT_TRUE(seen.hudHidden) << "the kill's film is watched without the HUD";
    EXPECT_FALSE(seen.hudOverFilm);
    EXPECT_TRUE(seen.hudBack);
    // With the rifle put down, every hold is over within ten real seconds.
    engine::Destroy(marksman);
    for (int frame = 0; frame < 60 * 11; ++frame) eng.Frame(1.0 / 60.0);
    EXPECT_TRUE(eye->enabled());
    EXPECT_FALSE(cam->MainCamera->enabled());
}

TEST_F(ActionCameraHuntTest, TheSettingTurnsTheActionCameraOff) {
    eng.config().Set("actionCamera.enabled", false);
    LoadHunt();
    EXPECT_EQ(engine::FindObjectOfType<AS_ActionCamera>(), nullptr);
    eng.scenes().activeScene().Create("Marksman").AddComponent<Marksman>();
    const Seen seen = PlayUntilKills(1);
    EXPECT_EQ(Marksman::runStats.kills, 1);
    EXPECT_FALSE(seen.slowed);
    EXPECT_FALSE(seen.viewTaken);

    // Switched on from the pause panel's settings: the next shots are filmed.
    eng.config().Set("actionCamera.enabled", true);
    PlayerSettings::Changed().Invoke();
    eng.Frame(1.0 / 60.0);
    EXPECT_NE(engine::FindObjectOfType<AS_ActionCamera>(), nullptr);
    EXPECT_TRUE(PlayUntilKills(2).slowed);
}

// Without the bullet camera the player watches the shot through the scope: the kick
// must be felt, yet the target must be back in the scope by the time a 250 m shot
// lands, at the deepest zoom of either rifle.
TEST_F(ActionCameraHuntTest, WithoutItTheTargetIsBackInTheScopeWithinHalfASecond) {
    eng.config().Set("actionCamera.enabled", false);
    for (int weapon : {0, 1}) {
        MainMenu::SelectedWeapon = weapon;
        LoadHunt();
        const auto frames = [this](int n) {
            for (int i = 0; i < n; ++i) eng.Frame(1.0 / 60.0);
        };
        frames(60);  // the rifle comes up
        GunHanddle* holder = engine::FindObjectOfType<GunHanddle>();
        ASSERT_NE(holder, nullptr);
        holder->Zoom();
        for (int level = 0; level < 4; ++level) holder->ZoomAdjust(1);
        frames(90);
        engine::Camera* eye = engine::Camera::main();
        const float halfScope = eye->fieldOfView * 0.5f;
        const engine::Vector3 aim = eye->transform().forward();
        holder->Shoot();
        frames(6);
        EXPECT_GT(engine::math::Angle(aim, eye->transform().forward()), 1.0f) << weapon;
        frames(24);
        // Within the inner two thirds of the scope's radius.
        EXPECT_LT(engine::math::Angle(aim, eye->transform().forward()), halfScope * 0.66f)
            << weapon << " at " << eye->fieldOfView << " degrees";
    }
}

}  // namespace
