// The HUD of the real hunting scene: its readouts, the settings that hide them, and
// its buttons reaching UIEvents and the weapon rig.
#include "content/hud/Hud.h"

#include <nlohmann/json.hpp>
#include <string_view>

#include "content/hud/HudReadouts.h"
#include "content/hud/WindArrows.h"
#include "content/weapon/RifleTraits.h"
#include "engine/base/Bounds.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/input/InputSubsystem.h"
#include "engine/input/ScriptedInput.h"
#include "engine/render/components/Camera.h"
#include "engine/render/components/MeshRenderer.h"
#include "engine/render/resources/Texture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIRect.h"
#include "game/core/PlayerSettings.h"
#include "game/level/ScoreManager.h"
#include "game/level/TouchButtons.h"
#include "game/level/UIEvents.h"
#include "game/menu/SettingsScreen.h"
#include "game/weapon/Gun.h"
#include "game/weapon/GunHanddle.h"
#include "game/weapon/look/MouseLock.h"
#include "services/adnetwork/FullScreenAdOverlay.h"
#include "tests/support/HuntingFixture.h"

namespace {

TEST(HudReadoutsTest, WindIsMeasuredFromStraightAhead) {
    struct Case {
        engine::Vector3 wind, forward;
        float degrees;
    };
    const Case cases[] = {
        {{0, 0, 2}, {0, 0, 1}, 0.0f},       // blowing away from the shooter
        {{3, 0, 0}, {0, 0, 1}, 90.0f},      // from left to right
        {{-3, 0, 0}, {0, 0, 1}, -90.0f},    // from right to left
        {{0, 0, 2}, {1, 0, 0}, -90.0f},     // the same wind after turning right
        {{1, 5, 1}, {0, -0.5f, 1}, 45.0f},  // height plays no part
    };
    for (const Case& c : cases) {
        const engine::Vector2 w = content::HudReadouts::WindInView(c.wind, c.forward);
        EXPECT_NEAR(w.x, c.degrees, 1e-3f) << c.wind.x << "," << c.wind.z;
    }
    EXPECT_NEAR(std::abs(content::HudReadouts::WindInView({0, 0, -1}, {0, 0, 1}).x), 180.0f, 1e-3f);
    EXPECT_NEAR(content::HudReadouts::WindInView({3, 0, 4}, {0, 0, 1}).y, 5.0f, 1e-4f);
    EXPECT_EQ(content::HudReadouts::WindInView({0, 9, 0}, {0, 0, 1}).y, 0.0f)
        << "no horizontal wind";
}

// The wind arrow's frames turn clockwise: at 90 degrees the head (wide) is on the
// right of the frame and the shaft (thin) on the left; at 270 the other way round.
TEST(WindArrowsTest, FramesTurnClockwiseFromUp) {
    for (const float degrees : {90.0f, 270.0f}) {
        const engine::Sprite arrow = content::WindArrows::Arrow(degrees);
        ASSERT_TRUE(arrow.texture);
        const auto& pixels = *arrow.texture.texture;
        const int side = content::WindArrows::kSide;
        const int left = static_cast<int>(arrow.uv.x * static_cast<float>(pixels.width()) + 0.5f);
        const int head = degrees == 90.0f ? left + 38 : left + side - 1 - 38;
        const int shaft = degrees == 90.0f ? left + 26 : left + side - 1 - 26;
        EXPECT_GT(pixels.GetPixel(head, side / 2 + 13).a, 0.5f) << degrees;
        EXPECT_LT(pixels.GetPixel(shaft, side / 2 + 13).a, 0.1f) << degrees;
    }
    EXPECT_EQ(content::WindArrows::Frame(-90.0f), content::WindArrows::Frame(270.0f));
}

class HudSceneTest : public HuntingFixture {
protected:
    void Enter(nlohmann::json settings = nlohmann::json::object()) {
        eng.config() = engine::Config(std::move(settings));
        LoadHunt();
        for (int i = 0; i < 10; ++i) eng.Frame(1.0 / 60.0);
        readouts = engine::FindObjectOfType<content::HudReadouts>();
        hud = engine::FindObjectOfType<UIEvents>();
        ASSERT_NE(readouts, nullptr);
        ASSERT_NE(hud, nullptr);
    }
    engine::Button* ButtonNamed(const char* name) {
        for (engine::Button* b : engine::FindObjectsOfType<engine::Button>())
            if (b->gameObject().name() == name) return b;
        return nullptr;
    }
    content::HudReadouts* readouts = nullptr;
    UIEvents* hud = nullptr;
};

TEST_F(HudSceneTest, ReadoutsShowWhatTheRifleAndTheViewSee) {
    Enter();
    ASSERT_TRUE(readouts->ammo && readouts->wind && readouts->range && readouts->magnification);
    // The magazine counted as the weapon selection counts it, the chambered round apart.
    const content::RifleTraits rifle = content::HuntingRifleTraits();
    const std::string load = "MAG " + std::to_string(rifle.clipSize) + " + 1 \u00b7 SPARE ";
    EXPECT_EQ(readouts->ammo->text.rfind(load, 0), 0u) << readouts->ammo->text;
    EXPECT_EQ(readouts->wind->text.rfind("WIND ", 0), 0u);
    // The player looks out over the land, which lies well within the range ray's reach.
    EXPECT_NE(readouts->range->text.find(" m"), std::string::npos) << readouts->range->text;

    GunHanddle* guns = engine::FindObjectOfType<GunHanddle>();
    ASSERT_NE(guns, nullptr);
    guns->ZoomToggle();
    eng.Frame(1.0 / 60.0);
    EXPECT_TRUE(readouts->magnification->gameObject().activeInHierarchy())
        << "shown with the scope";
    EXPECT_NE(readouts->magnification->text, "1.0x");
}

TEST_F(HudSceneTest, TheHintArrowKeepsItsPlaceAndSizeThroughTheScope) {
    Enter();
    hud->Hint();
    ASSERT_TRUE(hud->Arrow && hud->Arrow->activeSelf());
    engine::Camera* eye = engine::Camera::main();
    ASSERT_NE(eye, nullptr);
    // Where the drawn arrow lies on screen: the projected corners of its bounds.
    auto onScreen = [&] {
        const auto* drawn = hud->Arrow->GetComponentInChildren<engine::MeshRenderer>();
        EXPECT_NE(drawn, nullptr);
        const engine::Bounds b = drawn->bounds();
        engine::Vector2 lo(1e9f), hi(-1e9f);
        for (int i = 0; i < 8; ++i) {
            const engine::Vector3 corner =
                b.center + engine::Vector3(i & 1 ? b.extents.x : -b.extents.x,
                                           i & 2 ? b.extents.y : -b.extents.y,
                                           i & 4 ? b.extents.z : -b.extents.z);
            const engine::Vector3 p = eye->WorldToScreenPoint(corner);
            lo = glm::min(lo, engine::Vector2(p.x, p.y));
            hi = glm::max(hi, engine::Vector2(p.x, p.y));
        }
        return engine::Rect{lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
    };
    eng.Frame(1.0 / 60.0);
    const engine::Rect wide = onScreen();
    EXPECT_GT(std::max(wide.width, wide.height), 40.0f) << "big enough to read";

    Gun* gun = engine::FindObjectOfType<GunHanddle>()->CurrentGun.Get();
    ASSERT_NE(gun, nullptr);
    gun->Zooming = true;
    for (size_t i = 0; i < gun->ZoomFOVLists.size(); ++i) gun->ZoomDelta(1);
    for (int i = 0; i < 90; ++i) eng.Frame(1.0 / 60.0);
    ASSERT_LT(eye->fieldOfView, 10.0f) << "the deepest zoom";
    ASSERT_TRUE(hud->Arrow->activeSelf());
    // Through the scope it stands where it stood, as large: not a disc filling the view.
    const engine::Rect scoped = onScreen();
    EXPECT_NEAR(scoped.x + scoped.width * 0.5f, wide.x + wide.width * 0.5f, 12.0f);
    EXPECT_NEAR(scoped.y + scoped.height * 0.5f, wide.y + wide.height * 0.5f, 12.0f);
    EXPECT_NEAR(std::max(scoped.width, scoped.height), std::max(wide.width, wide.height),
                0.25f * std::max(wide.width, wide.height));
}

TEST_F(HudSceneTest, EachReadoutHidesFromTheSettings) {
    Enter({{"hud",
            {{"showAmmo", false},
             {"showRange", false},
             {"showWind", false},
             {"showMagnification", false}}}});
    auto shown = [](const auto& part) { return part->gameObject().activeInHierarchy(); };
    EXPECT_FALSE(shown(readouts->ammo));
    EXPECT_FALSE(shown(readouts->range));
    EXPECT_FALSE(shown(readouts->wind));
    EXPECT_FALSE(shown(readouts->windDial));
    // Zooming shows the scope group, but not the hidden magnification inside it.
    engine::FindObjectOfType<GunHanddle>()->ZoomToggle();
    eng.Frame(1.0 / 60.0);
    EXPECT_FALSE(shown(readouts->magnification));

    // Switched on again in the middle of the level (the pause panel's settings), each
    // comes back with a fresh reading.
    eng.config().Set("hud.showAmmo", true);
    eng.config().Set("hud.showRange", true);
    eng.config().Set("hud.showWind", true);
    eng.config().Set("hud.showMagnification", true);
    PlayerSettings::Changed().Invoke();
    for (int i = 0; i < 8; ++i) eng.Frame(1.0 / 60.0);
    EXPECT_TRUE(shown(readouts->ammo));
    EXPECT_TRUE(shown(readouts->windDial));
    EXPECT_TRUE(shown(readouts->magnification));
    EXPECT_EQ(readouts->ammo->text.rfind("MAG ", 0), 0u) << readouts->ammo->text;
    EXPECT_NE(readouts->range->text.find(" m"), std::string::npos) << readouts->range->text;
    EXPECT_NE(readouts->magnification->text, "1.0x") << "zoomed";
}

// The magnification and the zoom bar show for every way of zooming, not only the
// HUD's scope button, and go when the rifle stops zooming.
TEST_F(HudSceneTest, TheScopeReadoutsShowForEveryWayOfZooming) {
    struct Way {
        const char* name;
        void (*zoom)(GunHanddle&);
        void (*leave)(GunHanddle&);
    };
    const Way ways[] = {
        {"scope button", [](GunHanddle& g) { g.ZoomToggle(); },
         [](GunHanddle& g) { g.HideZoomer(); }},
        {"right button", [](GunHanddle& g) { g.Zoom(); }, [](GunHanddle& g) { g.Zoom(); }},
        {"right button and wheel",
         [](GunHanddle& g) {
             g.Zoom();
             g.ZoomAdjust(1);
             g.ZoomAdjust(1);
         },
         [](GunHanddle& g) { g.Zoom(); }},
    };
    Enter();
    GunHanddle* guns = engine::FindObjectOfType<GunHanddle>();
    ASSERT_TRUE(guns && readouts->zoomBar && readouts->scopeGroup);
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        way.zoom(*guns);
        eng.Frame(1.0 / 60.0);
        EXPECT_TRUE(readouts->magnification->gameObject().activeInHierarchy());
        EXPECT_TRUE(readouts->zoomBar->gameObject().activeInHierarchy());
        EXPECT_NE(readouts->magnification->text, "1.0x");
        if (std::string_view(way.name) == "right button and wheel") {
            EXPECT_GT(readouts->zoomBar->value(), 0.0f) << "the bar follows the wheel's steps";
        }
        way.leave(*guns);
        eng.Frame(1.0 / 60.0);
        EXPECT_FALSE(readouts->magnification->gameObject().activeInHierarchy());
        EXPECT_FALSE(readouts->zoomBar->gameObject().activeInHierarchy());
    }
}

// Ad banners along the top and bottom edges: the HUD's controls, the score and the
// mission banner's resting place move into the screen they leave, and back when
// they go.
TEST_F(HudSceneTest, TheHudKeepsToTheScreenTheBannersLeave) {
    engine::Screen::SetSize(1280, 720);
    Enter();
    auto& overlay = eng.Get<services::FullScreenAdOverlay>();
    auto* score = engine::FindObjectOfType<ScoreManager>();
    ASSERT_NE(score, nullptr);
    auto rectOf = [this](const char* name) {
        engine::Button* b = ButtonNamed(name);
        EXPECT_NE(b, nullptr) << name;
        return b ? b->GetComponent<engine::UIRect>()->worldRect() : engine::Rect{};
    };
    const engine::Rect pauseBefore = rectOf("PauseButton");
    const engine::Rect fireBefore = rectOf("FireButton");

    overlay.ShowStrip(1, {0, 50, true}, services::AdPosition::Top, "top");
    overlay.ShowStrip(2, {0, 32, true}, services::AdPosition::Bottom, "bottom");
    eng.Frame(1.0 / 60.0);
    // Screen pixels, origin bottom-left: the top strip covers y 670..720, the bottom 0..32.
    EXPECT_LE(rectOf("PauseButton").yMax(), 670.0f);
    EXPECT_FLOAT_EQ(rectOf("PauseButton").yMax(), pauseBefore.yMax() - 50.0f);
    EXPECT_FLOAT_EQ(rectOf("FireButton").y, fireBefore.y + 32.0f);
    EXPECT_FLOAT_EQ(score->top, 50.0f) << "SCORE and BEST move under the top banner";
    EXPECT_FLOAT_EQ(hud->bannerRestY, UIEvents::kBannerY + 32.0f);

    overlay.HideStrip(1);
    overlay.HideStrip(2);
    eng.Frame(1.0 / 60.0);
    EXPECT_EQ(rectOf("PauseButton"), pauseBefore);
    EXPECT_EQ(rectOf("FireButton"), fireBefore);
    EXPECT_FLOAT_EQ(score->top, 0.0f);
}

TEST_F(HudSceneTest, ThePauseButtonAndThePanelsButtonsReachTheHud) {
    Enter();
    engine::Button* pause = ButtonNamed("PauseButton");
    ASSERT_NE(pause, nullptr);
    pause->Click();
    EXPECT_TRUE(UIEvents::IsPaused());
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    engine::Button* resume = ButtonNamed("Resume");
    ASSERT_NE(resume, nullptr) << "the pause panel is open";
    resume->Click();
    EXPECT_FALSE(UIEvents::IsPaused());
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
}

// The fire, scope, breath, reload and hint buttons sit where a locked mouse cannot
// reach: they show while the player plays by touch, and the setting overrides that.
TEST_F(HudSceneTest, TouchButtonsShowForATouchAndHideForTheMouse) {
    engine::Screen::SetSize(1280, 720);
    engine::ScriptedInput input(eng.Get<engine::InputSubsystem>());
    Enter();
    auto* touch = engine::FindObjectOfType<TouchButtons>();
    ASSERT_NE(touch, nullptr);
    engine::Button* fire = ButtonNamed("FireButton");
    ASSERT_NE(fire, nullptr);
    auto showing = [&] {
        const auto* face = fire->GetComponent<engine::Image>();
        return fire->isActiveAndEnabled() && face && face->enabled();
    };
    EXPECT_FALSE(showing()) << "no touch yet: a desktop starts without them";
    EXPECT_TRUE(fire->gameObject().activeInHierarchy()) << "still built and bound";

    input.TouchBegin(1, {200.0f, 300.0f}).Then().TouchEnd(1);
    eng.Frame(1.0 / 60.0);
    EXPECT_TRUE(showing());
    eng.Frame(1.0 / 60.0);
    input.MouseMoveBy({5.0f, 0.0f});
    eng.Frame(1.0 / 60.0);
    EXPECT_FALSE(showing()) << "the mouse is back in hand";

    for (const char* mode : {"always", "never"}) {
        eng.config().Set("hud.touchControls", mode);
        PlayerSettings::Changed().Invoke();
        eng.Frame(1.0 / 60.0);
        EXPECT_EQ(showing(), std::string(mode) == "always") << mode;
        input.TouchBegin(2, {200.0f, 300.0f}).Then().TouchEnd(2);
        eng.Frame(1.0 / 60.0);
        eng.Frame(1.0 / 60.0);
        EXPECT_EQ(showing(), std::string(mode) == "always") << mode << " after a touch";
    }
}

// Desktop: Esc frees the cursor and pauses; the panel's buttons take mouse clicks
// without the look grabbing the cursor back; Resume gives it back to the look.
TEST_F(HudSceneTest, EscapePausesAndThePanelWorksWithTheMouse) {
    engine::Screen::SetSize(1280, 720);
    engine::ScriptedInput input(eng.Get<engine::InputSubsystem>());
    Enter();
    ASSERT_TRUE(MouseLock::mouseLocked) << "the desktop look holds the cursor while playing";
    input.TapKey("escape");
    eng.Frame(1.0 / 60.0);
    EXPECT_TRUE(UIEvents::IsPaused());
    EXPECT_FALSE(MouseLock::mouseLocked);

    engine::Button* resume = ButtonNamed("Resume");
    ASSERT_NE(resume, nullptr);
    const engine::Rect r = resume->GetComponent<engine::UIRect>()->worldRect();
    input.Click({r.x + r.width * 0.5f, r.y + r.height * 0.5f});
    eng.Frame(1.0 / 60.0);
    eng.Frame(1.0 / 60.0);
    EXPECT_FALSE(UIEvents::IsPaused());
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_TRUE(MouseLock::mouseLocked);
}

}  // namespace

// The settings open over the pause panel. Esc steps back one screen at a time, as a
// desktop player expects: the first closes and saves the settings and leaves the game
// paused on the pause panel, the second resumes (cursor back to the look, time
// running), and the next pause opens on the panel's own buttons.
TEST_F(HudSceneTest, EscapeClosesTheSettingsFirstThenResumes) {
    engine::Screen::SetSize(1280, 720);
    engine::ScriptedInput input(eng.Get<engine::InputSubsystem>());
    Enter();
    input.TapKey("escape");
    eng.Frame(1.0 / 60.0);
    engine::Button* open = ButtonNamed("SettingsButton");
    ASSERT_NE(open, nullptr);
    ASSERT_TRUE(open->gameObject().activeInHierarchy()) << "a row of the pause panel";
    open->Click();
    auto* screen = engine::FindObjectOfType<SettingsScreen>();
    ASSERT_NE(screen, nullptr) << "the settings show";
    screen->musicVolume->SetValue(0.25f);
    screen->showRange->SetIsOn(false);
    EXPECT_FALSE(readouts->range->gameObject().activeInHierarchy()) << "applied at once";

    input.TapKey("escape");
    eng.Frame(1.0 / 60.0);
    eng.Frame(1.0 / 60.0);
    EXPECT_FALSE(screen->gameObject().activeSelf()) << "the first Esc closes the settings";
    EXPECT_TRUE(UIEvents::IsPaused()) << "and only them";
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    EXPECT_FALSE(MouseLock::mouseLocked);
    EXPECT_TRUE(ButtonNamed("Resume")->gameObject().activeInHierarchy());
    PlayerSettings::FinishSaves();  // written off the frame
    auto saved = PlayerSettings::Load(PlayerSettings::PathIn(dir_), PlayerSettings{});
    ASSERT_TRUE(saved) << saved.error();
    EXPECT_FLOAT_EQ(saved.value().audio.musicVolume, 0.25f);
    EXPECT_FALSE(saved.value().hud.showRange);

    input.TapKey("escape");
    eng.Frame(1.0 / 60.0);
    eng.Frame(1.0 / 60.0);
    EXPECT_FALSE(UIEvents::IsPaused());
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_TRUE(MouseLock::mouseLocked);

    input.TapKey("escape");
    eng.Frame(1.0 / 60.0);
    EXPECT_TRUE(UIEvents::IsPaused());
    EXPECT_TRUE(ButtonNamed("Resume")->gameObject().activeInHierarchy());
    EXPECT_FALSE(screen->gameObject().activeInHierarchy());
}

// Resume clicked while the settings are open (a touch player has no Esc) still closes
// and saves them with the pause panel.
TEST_F(HudSceneTest, ResumingWithTheSettingsOpenClosesAndSavesThem) {
    engine::Screen::SetSize(1280, 720);
    Enter();
    hud->Pause();
    eng.Frame(1.0 / 60.0);
    ButtonNamed("SettingsButton")->Click();
    auto* screen = engine::FindObjectOfType<SettingsScreen>();
    ASSERT_NE(screen, nullptr);
    screen->effectsVolume->SetValue(0.5f);
    hud->Resume();
    eng.Frame(1.0 / 60.0);
    EXPECT_FALSE(UIEvents::IsPaused());
    EXPECT_FALSE(screen->gameObject().activeSelf());
    PlayerSettings::FinishSaves();  // written off the frame
    auto saved = PlayerSettings::Load(PlayerSettings::PathIn(dir_), PlayerSettings{});
    ASSERT_TRUE(saved) << saved.error();
    EXPECT_FLOAT_EQ(saved.value().audio.effectsVolume, 0.5f);
}
