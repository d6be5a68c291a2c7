// The whole scene flow as a player clicks through it, headless: the splash, the menu's
// three screens, a level, and back to the menu after a completed level; the settings
// and the records of the main panel.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "content/level/Place.h"
#include "content/weapon/RifleTraits.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/input/InputSubsystem.h"
#include "engine/input/ScriptedInput.h"
#include "engine/ui/Button.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIRect.h"
#include "game/ads/AdmobAdsManager.h"
#include "game/core/AudioManager.h"
#include "game/core/HunterRecords.h"
#include "game/core/PersistableSO.h"
#include "game/core/PlayerSettings.h"
#include "game/level/ReplayViewer.h"
#include "game/level/ShotReplayFile.h"
#include "game/menu/Loading.h"
#include "tests/support/HuntingFixture.h"

namespace {

class MenuFlowTest : public HuntingFixture {
protected:
    MenuFlowTest() {
        engine::Screen::SetSize(1280, 720);
        MainMenu::isLevelCompleted = false;
        MainMenu::ShowAd = false;
        MainMenu::showad = false;
        AdmobAdsManager::firstAppopen = false;
        AudioManager::isSoundOn = true;
        *GameData::Shared() = GameData::Authored();
    }
    ~MenuFlowTest() override { *GameData::Shared() = GameData::Authored(); }

    void Seconds(float s) {
        for (int i = 0; i < static_cast<int>(s * 60.0f + 0.5f); ++i) eng.Frame(1.0 / 60.0);
    }
    const std::string& Active() { return eng.scenes().activeSceneName(); }
    // Straight to the menu scene, as a return from a level leads there.
    ::testing::AssertionResult OpenMenu() {
        if (!eng.scenes().LoadScene(content::SceneIndex::Menu))
            return ::testing::AssertionFailure() << "the menu scene did not load";
        Seconds(0.2f);
        if (Active() != "Menu") return ::testing::AssertionFailure() << "on " << Active();
        return ::testing::AssertionSuccess();
    }

    engine::GameObject& Named(const char* name) {
        engine::GameObject* go = engine::GameObject::Find(name);
        EXPECT_NE(go, nullptr) << name;
        return *go;
    }
    bool Shown(const char* name) {
        engine::GameObject* go = engine::GameObject::Find(name);
        return go && go->activeInHierarchy();
    }
    // A real click: press and release over the button's middle, a few frames to land.
    void ClickOn(const char* name) {
        ClickAt(Named(name).GetComponent<engine::UIRect>()->worldRect());
    }
    // The same where a button was, whatever is there now.
    void ClickAt(const engine::Rect& r) {
        script.Click({r.x + r.width * 0.5f, r.y + r.height * 0.5f});
        Seconds(0.1f);
    }

    engine::ScriptedInput script{eng.Get<engine::InputSubsystem>()};
};

TEST_F(MenuFlowTest, SplashMenuWeaponLevelHuntAndBackToTheNextLevel) {
    ASSERT_TRUE(eng.scenes().LoadScene(content::SceneIndex::Splash));
    eng.scenes().ProcessPendingLoads();
    Seconds(1.0f);
    EXPECT_EQ(Active(), "Splash");
    ASSERT_TRUE(PersistableSO::Instance);
    ASSERT_TRUE(Loading::instance);
    Seconds(7.2f);
    ASSERT_EQ(Active(), "Menu");
    EXPECT_TRUE(Shown("MainMenuPanel"));

    ClickOn("PlayButton");
    EXPECT_TRUE(Shown("WeaponSelection"));
    EXPECT_TRUE(Shown("HuntingRifle"));
    const engine::Transform* stats = Named("HuntingRifle").transform().Find("Stats");
    ASSERT_NE(stats, nullptr);
    // The damage comes from the balance table; the rest is the rifle's own.
    EXPECT_EQ(stats->gameObject().GetComponent<engine::Text>()->text,
              "Scope  1.8x to 11.0x\nMuzzle speed  790 m/s\nDamage  " +
                  std::to_string(content::HuntingRifleTraits().damage) +
                  " per hit\nMagazine  5 + 1 rounds");
    ClickOn("ChangeWeaponButton");
    EXPECT_TRUE(Shown("LongRangeRifle"));
    EXPECT_FALSE(Shown("HuntingRifle"));
    ClickOn("SelectWeaponButton");
    EXPECT_EQ(MainMenu::SelectedWeapon, 1);
    ASSERT_TRUE(Shown("SelectionPanel"));

    // Level 2 is still locked: its button takes no click.
    ClickOn("Level2");
    EXPECT_FALSE(Shown("LoadingPanel"));
    ClickOn("Level1");
    EXPECT_TRUE(Shown("LoadingPanel"));
    EXPECT_FALSE(Named("Level1").GetComponent<engine::Button>()->interactable);
    // The loading screen: the level's name, its place, a tip, and a bar that fills
    // through the wait.
    engine::GameObject& loading = Named("LoadingPanel");
    auto text = [&](const char* name) -> const std::string& {
        return loading.transform().Find(name)->gameObject().GetComponent<engine::Text>()->text;
    };
    EXPECT_EQ(text("Title"), std::string("Level 1: ") + content::Place::For(0).name);
    EXPECT_FALSE(text("Tip").empty());
    EXPECT_TRUE(loading.transform().Find("Place")->gameObject().activeSelf());
    auto* bar = loading.transform().Find("Progress")->gameObject().GetComponent<engine::Slider>();
    const float early = bar->value();
    Seconds(1.5f);
    EXPECT_GT(bar->value(), early + 0.15f);
    EXPECT_LE(bar->value(), 0.5f);
    Seconds(1.3f);
    EXPECT_EQ(Active(), "Menu");
    Seconds(0.5f);
    ASSERT_EQ(Active(), "Hunting");
    EXPECT_EQ(MainMenu::SelectedLevel, 0);

    // What the HUD's "Next" does once level 1 is complete.
    GameData::Shared()->Levels[1] = true;
    MainMenu::isLevelCompleted = true;
    ASSERT_TRUE(eng.scenes().LoadScene(content::SceneIndex::Menu));
    Seconds(0.1f);
    ASSERT_EQ(Active(), "Menu");
    EXPECT_TRUE(Shown("SelectionPanel"));
    EXPECT_FALSE(Shown("MainMenuPanel")) << "the main panel lies live under the level selection";
    engine::GameObject& level2 = Named("Level2");
    EXPECT_TRUE(level2.GetComponent<engine::Button>()->interactable);
    for (engine::Transform* child : level2.transform().children())
        if (child->gameObject().name() == "Lock") {
            EXPECT_FALSE(child->gameObject().activeSelf());
        }
    ClickOn("Level2");
    Seconds(3.5f);
    EXPECT_EQ(Active(), "Hunting");
    EXPECT_EQ(MainMenu::SelectedLevel, 1);
}

// The main panel's own screens: the settings (saved when closed) and the records.
TEST_F(MenuFlowTest, TheSettingsAndTheRecordsOpenFromTheMainPanel) {
    *HunterRecords::Shared() = HunterRecords{};
    HunterRecords::Shared()->NoteShot();
    HunterRecords::Shared()->NoteKill("Lion(Clone)", 123.0f);
    eng.config().Set("audio.musicVolume", 0.4);
    ASSERT_TRUE(OpenMenu());

    ClickOn("SettingsButton");
    ASSERT_TRUE(Shown("SettingsPanel"));
    ClickOn("Invert vertical look");
    EXPECT_TRUE(eng.config().GetBool("look.invertY", false)) << "applied at once";
    ClickOn("Effects volume");  // the middle of the slider
    EXPECT_EQ(Named("MusicValue").GetComponent<engine::Text>()->text, "40%");
    EXPECT_EQ(Named("EffectsValue").GetComponent<engine::Text>()->text, "50%");
    // The choice buttons name the choice they stepped to.
    ClickOn("Graphics quality");
    ClickOn("Touch controls");
    EXPECT_EQ(Named("Graphics quality").GetComponentInChildren<engine::Text>()->text, "Low");
    EXPECT_EQ(Named("Touch controls").GetComponentInChildren<engine::Text>()->text, "Always");
    ClickOn("SettingsBack");
    EXPECT_FALSE(Shown("SettingsPanel"));
    PlayerSettings::FinishSaves();  // written off the frame
    auto saved = PlayerSettings::Load(PlayerSettings::PathIn(dir_), PlayerSettings{});
    ASSERT_TRUE(saved) << saved.error();
    EXPECT_TRUE(saved.value().look.invertY);

    ClickOn("RecordsButton");
    ASSERT_TRUE(Shown("RecordsPanel"));
    engine::Transform& screen = Named("RecordsPanel").transform();
    auto text = [&](const char* name) -> const std::string& {
        return screen.FindDeep(name)->gameObject().GetComponent<engine::Text>()->text;
    };
    EXPECT_EQ(text("Shots"), "1");
    EXPECT_EQ(text("Accuracy"), "0%  (0 hits)");
    EXPECT_EQ(text("LongestKill"), "123 m  Lion");
    // Every animal has its line with its picture; those not yet taken are dimmed.
    engine::Transform& lion = *screen.FindDeep("Lion");
    EXPECT_EQ(lion.Find("Count")->gameObject().GetComponent<engine::Text>()->text, "1");
    EXPECT_TRUE(lion.Find("Icon")->gameObject().GetComponent<engine::Image>()->sprite);
    const engine::Image& rhino =
        *screen.FindDeep("Rhino")->Find("Icon")->gameObject().GetComponent<engine::Image>();
    EXPECT_LT(rhino.color.a, 0.5f);
    ClickOn("RecordsBack");
    EXPECT_FALSE(Shown("RecordsPanel"));
    EXPECT_TRUE(Shown("MainMenuPanel"));
    *HunterRecords::Shared() = HunterRecords{};
}

// Rate Us and More Games have nothing to open until their pages are set: they show
// as disabled and take no click; with a page they work.
TEST_F(MenuFlowTest, RateUsAndMoreGamesWaitForTheirPages) {
    ASSERT_TRUE(OpenMenu());
    for (const char* name : {"RateUsButton", "MoreGamesButton"})
        EXPECT_FALSE(Named(name).GetComponent<engine::Button>()->interactable) << name;

    eng.config().Set(MainMenu::kStorePageKey, "https://store.example/ridgeline");
    ASSERT_TRUE(OpenMenu());
    EXPECT_TRUE(Named("RateUsButton").GetComponent<engine::Button>()->interactable);
    EXPECT_FALSE(Named("MoreGamesButton").GetComponent<engine::Button>()->interactable);
    eng.config().Set(MainMenu::kStorePageKey, std::string());
}

// Esc steps back one screen at a time, as each screen's back button does, and
// does nothing on the main panel or once a level is on its way.
TEST_F(MenuFlowTest, EscStepsBackOneScreenAtATime) {
    ASSERT_TRUE(OpenMenu());
    auto esc = [&] {
        script.TapKey("escape");
        Seconds(0.1f);
    };

    ClickOn("SettingsButton");
    ClickOn("Invert vertical look");
    esc();
    EXPECT_FALSE(Shown("SettingsPanel"));
    PlayerSettings::FinishSaves();  // written off the frame
    auto saved = PlayerSettings::Load(PlayerSettings::PathIn(dir_), PlayerSettings{});
    ASSERT_TRUE(saved) << saved.error();
    EXPECT_TRUE(saved.value().look.invertY) << "Esc saves the settings as Done does";
    ClickOn("RecordsButton");
    esc();
    EXPECT_FALSE(Shown("RecordsPanel"));
    EXPECT_TRUE(Shown("MainMenuPanel"));
    esc();
    EXPECT_TRUE(Shown("MainMenuPanel")) << "nothing to leave on the main panel";

    ClickOn("PlayButton");
    ClickOn("SelectWeaponButton");
    ASSERT_TRUE(Shown("SelectionPanel"));
    esc();
    EXPECT_FALSE(Shown("SelectionPanel"));
    EXPECT_TRUE(Shown("WeaponSelection"));
    esc();
    EXPECT_FALSE(Shown("WeaponSelection"));
    EXPECT_TRUE(Shown("MainMenuPanel"));

    ClickOn("PlayButton");
    ClickOn("SelectWeaponButton");
    ClickOn("Level1");
    ASSERT_TRUE(Shown("LoadingPanel"));
    esc();
    EXPECT_TRUE(Shown("SelectionPanel")) << "a chosen level is not taken back";
    Seconds(3.5f);
    EXPECT_EQ(Active(), "Hunting");
}

// The weapon selection has no backdrop: the main panel under it is hidden, so a
// click where Records or Play sat reaches nothing, and the level selection's X
// leads back to the main panel rather than to an empty screen.
TEST_F(MenuFlowTest, TheWeaponSelectionCoversTheMainPanel) {
    ASSERT_TRUE(OpenMenu());
    const engine::Rect records = Named("RecordsButton").GetComponent<engine::UIRect>()->worldRect();
    const engine::Rect play = Named("PlayButton").GetComponent<engine::UIRect>()->worldRect();

    ClickOn("PlayButton");
    ASSERT_TRUE(Shown("WeaponSelection"));
    EXPECT_FALSE(Shown("MainMenuPanel"));
    EXPECT_TRUE(Shown("HuntingRifle"));
    ClickAt(play);
    EXPECT_TRUE(Shown("HuntingRifle")) << "a click through to Play switched the rifle";
    ClickAt(records);
    EXPECT_FALSE(Shown("RecordsPanel"));

    ClickOn("SelectWeaponButton");
    ASSERT_TRUE(Shown("SelectionPanel"));
    ClickOn("BackSelectionButton");
    EXPECT_FALSE(Shown("SelectionPanel"));
    EXPECT_TRUE(Shown("MainMenuPanel"));

    // Back from the level selection reaches the weapon selection with the main panel
    // still out of the way.
    ClickOn("PlayButton");
    ClickOn("SelectWeaponButton");
    ClickOn("HomeButton");
    EXPECT_TRUE(Shown("WeaponSelection"));
    EXPECT_FALSE(Shown("MainMenuPanel"));
    ClickOn("BackButton");
    EXPECT_TRUE(Shown("MainMenuPanel"));
}

// A window narrower than 16:9 (a tall one, or a phone held upright) still shows the
// whole settings screen: both columns' captions and controls lie on screen.
TEST_F(MenuFlowTest, TheSettingsScreenFitsANarrowWindow) {
    ASSERT_TRUE(OpenMenu());
    ClickOn("SettingsButton");
    ASSERT_TRUE(Shown("SettingsPanel"));
    for (const auto& [w, h] : {std::pair{600, 700}, std::pair{1280, 720}, std::pair{2560, 720}}) {
        engine::Screen::SetSize(w, h);
        int checked = 0;
        std::vector<engine::Transform*> open{&Named("SettingsPanel").transform()};
        while (!open.empty()) {
            engine::Transform* t = open.back();
            open.pop_back();
            for (engine::Transform* child : t->children()) open.push_back(child);
            engine::GameObject& go = t->gameObject();
            const auto* rect = go.GetComponent<engine::UIRect>();
            if (!rect || !go.activeInHierarchy() ||
                !(go.GetComponent<engine::Text>() || go.GetComponent<engine::Selectable>()))
                continue;
            const engine::Rect r = rect->worldRect();
            ++checked;
            EXPECT_TRUE(r.x >= -0.5f && r.xMax() <= w + 0.5f && r.y >= -0.5f &&
                        r.yMax() <= h + 0.5f)
                << go.name() << " at " << w << " x " << h << ": " << r.x << ".." << r.xMax();
        }
        EXPECT_GE(checked, 20) << "every caption and control was looked at";
    }
    engine::Screen::SetSize(1280, 720);
}

}  // namespace

namespace {

// A short film of one figure: enough for the replay scene to play.
ShotReplay ShortFilm() {
    ShotReplay film;
    film.kind = "Lion";
    film.distance = 140.0f;
    film.hitSample = 2;
    film.boneNames = {"Model", "body"};
    ShotReplay::Track track;
    track.killed = true;
    for (int s = 0; s < 5; ++s) {
        ShotReplay::Sample sample;
        sample.time = 0.02f * static_cast<float>(s);
        sample.bulletInFlight = true;
        sample.bullet = {-40.0f + 30.0f * static_cast<float>(s), 8.0f, 40.0f};
        film.samples.push_back(sample);
        track.present.push_back(1);
        track.bones.push_back({{40.0f, 0.0f, 40.0f}, engine::math::kIdentity});
        track.bones.push_back({{40.0f, 0.8f, 40.0f}, engine::math::kIdentity});
    }
    film.tracks.push_back(track);
    return film;
}

TEST_F(MenuFlowTest, TheRecordsWatchTheLongestKillAgainAndComeBack) {
    ASSERT_TRUE(OpenMenu());
    ClickOn("RecordsButton");
    ASSERT_TRUE(Shown("RecordsPanel"));
    // No film in the data folder yet: nothing to watch.
    EXPECT_FALSE(Named("RecordsWatchAgain").GetComponent<engine::Button>()->interactable);
    ClickOn("RecordsBack");

    ASSERT_TRUE(ShotReplayFile::Save(ShotReplayFile::In(dir_), ShortFilm()));
    ClickOn("RecordsButton");
    ASSERT_TRUE(Named("RecordsWatchAgain").GetComponent<engine::Button>()->interactable);
    ClickOn("RecordsWatchAgain");
    Seconds(0.2f);
    ASSERT_EQ(Active(), "Replay");
    auto viewers = engine::FindObjectsOfType<ReplayViewer>();
    ASSERT_EQ(viewers.size(), 1u);
    ReplayViewer& viewer = *viewers.front();
    EXPECT_FLOAT_EQ(viewer.replay->distance, 140.0f);
    EXPECT_FLOAT_EQ(viewer.time(), viewer.replay->duration()) << "played to its end";

    // The orbit answers the mouse: a drag turns it, the wheel draws it in.
    const float yaw = viewer.yaw, distance = viewer.distance;
    script.MouseMoveTo({640.0f, 360.0f})
        .MouseDown()
        .Then()
        .MouseMoveBy({100.0f, 0.0f})
        .Then()
        .MouseUp();
    script.Then().Scroll(2.0f);
    Seconds(0.1f);
    EXPECT_NE(viewer.yaw, yaw);
    EXPECT_LT(viewer.distance, distance);
    // Slow, then play again from the start.
    script.TapKey("s");
    Seconds(0.05f);
    EXPECT_EQ(viewer.speedIndex, 1);
    script.TapKey("space");
    Seconds(0.05f);
    EXPECT_TRUE(viewer.playing);
    EXPECT_LT(viewer.time(), viewer.replay->duration());

    // Leaving comes back to the records screen.
    script.TapKey("escape");
    Seconds(0.3f);
    EXPECT_EQ(Active(), "Menu");
    EXPECT_TRUE(Shown("RecordsPanel"));
}

}  // namespace
