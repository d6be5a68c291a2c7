/*
 * Builds a complete menu scene in code and plays through it by calling the methods behind its
 * buttons, then checks panels, locks, rifles, sound, ad requests and the opened store page. Each
 * load runs the builder again, while the game data is shared between loads, so unlocks carry over
 * as they do when a player comes back from a level. Static flags on MainMenu carry the rest
 * between scenes, and tests set them to stand in for a finished or abandoned level. Ad requests
 * and analytics are observed as log lines.
 */
#include "game/menu/MainMenu.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "engine/util/Log.h"
#include "tests/support/MenuFixture.h"

namespace {

namespace fs = std::filesystem;
using engine::GameObject;

// A menu scene with every field set, as the scene builder sets it, and seven levels.
class MainMenuTest : public menutest::MenuTest {
protected:
    // Runs on every load of the menu and points menu at the new component, so references taken
    // from an earlier load must not be used afterwards.
    void BuildMenu(engine::Scene& s) override {
        menu = &s.Create("Menu").AddComponent<MainMenu>();
        menu->gamedata = data;
        menu->MainMenuPanel = &s.Create("MainMenuPanel");
        menu->WeaponSelection = &s.Create("WeaponSelection");
        menu->SelectionPanel = &s.Create("SelectionPanel");
        // The panels and rifles start hidden, so finding one active later proves that a menu
        // method showed it.
        menu->WeaponSelection->SetActive(false);
        menu->SelectionPanel->SetActive(false);
        for (int i = 0; i < 2; ++i) {
            GameObject& model = s.Create("Rifle" + std::to_string(i));
            model.SetActive(false);
            menu->Weapon.push_back(&model);
        }
        for (int i = 0; i < GameData::kLevelCount; ++i) {
            GameObject& button = s.Create("Level" + std::to_string(i));
            button.AddComponent<engine::Button>();
            GameObject& lock = s.Create("Lock");
            // The menu is given only the locks. LevelButton() finds a button as the parent of its
            // lock, so this link must stay.
            lock.transform().SetParent(&button.transform(), false);
            menu->LoockedStatus.push_back(&lock);
        }
        GameObject& sound = s.Create("SoundButton");
        // The sound toggle swaps the sprite of the image on the button's own object, and the
        // sprite names tell the two states apart.
        sound.AddComponent<engine::Image>();
        menu->SoundButton = &sound.AddComponent<engine::Button>();
        menu->PlayButton = &s.Create("PlayButton").AddComponent<engine::UIRect>();
        menu->SoundOn.name = "on";
        menu->SoundOff.name = "off";
    }

    void EnterMenu() {
        LoadNow(1);
        Frames(1);
    }
    engine::Button& LevelButton(int i) {
        return *menu->LoockedStatus[i]
                    ->transform()
                    .parent()
                    ->gameObject()
                    .GetComponent<engine::Button>();
    }
    bool LockShown(int i) { return menu->LoockedStatus[i]->activeSelf(); }
    std::size_t InterstitialRequests(const engine::Log::Capture& c) {
        return c.Count("ShowVideoAdOnTimer Menu");
    }

    // A separate copy of the authored data, so unlocking levels in one test does not reach
    // another.
    std::shared_ptr<GameData> data = std::make_shared<GameData>(GameData::Authored());
    MainMenu* menu = nullptr;
};

TEST_F(MainMenuTest, FirstStartAsksForTheBannerAndOnlyTheSecondLevelStartForAnInterstitial) {
    // Opened before the first load and kept to the end, so the interstitial counts below add up:
    // 0, then 1, then 2.
    engine::Log::Capture capture;
    EnterMenu();
    EXPECT_TRUE(AdmobAdsManager::firstAppopen);
    menu->SelectLevel(0);
    EXPECT_EQ(InterstitialRequests(capture), 0u);
    // showad and ShowAd are two flags that differ only in case. The first is set by starting a
    // level; the second is set by a level and cleared on the menu's first frame.
    EXPECT_TRUE(MainMenu::showad);

    // Back from the level by "Home": one request on the menu's first frame, and the
    // banner is not asked for again.
    MainMenu::ShowAd = true;
    EnterMenu();
    EXPECT_EQ(InterstitialRequests(capture), 1u);
    EXPECT_FALSE(MainMenu::ShowAd);
    menu->SelectLevel(1);
    EXPECT_EQ(InterstitialRequests(capture), 2u);
    EXPECT_EQ(MainMenu::SelectedLevel, 1);
    EXPECT_EQ(capture.Count("LevelSelection1"), 1u);
}

TEST_F(MainMenuTest, NextAfterLevelTwoOpensTheLevelSelectionWithLevelThreePlayable) {
    data->Levels[1] = data->Levels[2] = data->Levels[3] = true;  // as level 2's completion left it
    MainMenu::isLevelCompleted = true;
    EnterMenu();
    EXPECT_TRUE(menu->SelectionPanel->activeSelf());
    // The flag is used up by this visit, so a later one does not open the level selection by
    // itself.
    EXPECT_FALSE(MainMenu::isLevelCompleted);
    for (int i = 0; i < GameData::kLevelCount; ++i) {
        SCOPED_TRACE(i);
        // Indices 0 to 3 are playable and 4 to 6 are locked; a button and its lock always show
        // opposite states.
        const bool unlocked = i <= 3;
        EXPECT_EQ(LevelButton(i).interactable, unlocked);
        EXPECT_EQ(LockShown(i), !unlocked);
    }
}

TEST_F(MainMenuTest, EachPlayShowsTheOtherRifleAndSelectWeaponTakesTheOneShown) {
    EnterMenu();
    menu->Play();
    EXPECT_TRUE(menu->WeaponSelection->activeSelf());
    EXPECT_TRUE(menu->Weapon[0]->activeSelf());
    EXPECT_FALSE(menu->Weapon[1]->activeSelf());
    menu->WeaponSelectionBack();
    EXPECT_FALSE(menu->WeaponSelection->activeSelf());
    menu->Play();
    EXPECT_FALSE(menu->Weapon[0]->activeSelf());
    EXPECT_TRUE(menu->Weapon[1]->activeSelf());

    engine::Log::Capture capture;
    menu->SelectWeapon();
    EXPECT_EQ(MainMenu::SelectedWeapon, 1);
    EXPECT_EQ(capture.Count("WeaponSlected1"), 1u);
    EXPECT_FALSE(menu->WeaponSelection->activeSelf());
    EXPECT_TRUE(menu->SelectionPanel->activeSelf());
    menu->Home();
    EXPECT_FALSE(menu->SelectionPanel->activeSelf());
    EXPECT_TRUE(menu->WeaponSelection->activeSelf());
    // Rifle 1 is the one shown, so with two rifles the change wraps round to 0.
    menu->ChangeWeapon();
    menu->SelectWeapon();
    EXPECT_EQ(MainMenu::SelectedWeapon, 0);
}

TEST_F(MainMenuTest, TheRiflesTurnWithoutEndAndThePlayButtonPulses) {
    EnterMenu();
    engine::Transform& rifle = menu->Weapon[0]->transform();
    engine::Transform& play = menu->PlayButton->transform();
    // Each second adds the same turn again, so the rifle never comes to rest.
    const engine::Quaternion start = rifle.localRotation();
    Seconds(1.0f);
    // Used as the new reference, because the angle from the start alone could not tell a steady
    // turn from one that stopped after the first second.
    const engine::Quaternion oneTurn = rifle.localRotation();
    EXPECT_GT(engine::math::Angle(start, oneTurn), 30.0f);
    EXPECT_NEAR(play.localScale().x, 1.1f, 0.01f);
    // The button is at 1.1 after one second, back at 1.0 after two and growing again at 2.5, so a
    // pulse takes two seconds.
    Seconds(1.0f);
    EXPECT_GT(engine::math::Angle(oneTurn, rifle.localRotation()), 30.0f);
    EXPECT_NEAR(play.localScale().x, 1.0f, 0.01f);
    Seconds(0.5f);
    EXPECT_GT(play.localScale().x, 1.01f);
}

TEST_F(MainMenuTest, LevelButtonsStayOffThroughTheWaitAndTheLoad) {
    EnterMenu();
    menu->ShowSelectionPanel();
    ASSERT_TRUE(LevelButton(0).interactable);
    menu->SelectLevel(0);
    // Just short of the wait before the load, so the menu must still be the active scene.
    Seconds(2.9f);
    EXPECT_EQ(ActiveScene(), "Menu");
    for (int i = 0; i < GameData::kLevelCount; ++i) EXPECT_FALSE(LevelButton(i).interactable) << i;
    // The held load runs in the background, then is let through at 0.9.
    for (int frames = 0; frames < 60 && ActiveScene() == "Menu"; ++frames) {
        // Checked before the frame is run, while the loop condition has just confirmed that the
        // menu is active. After the switch, menu would refer to the scene that was left. The limit
        // of 60 frames ends the loop if the load never finishes.
        for (int i = 0; i < GameData::kLevelCount; ++i) ASSERT_FALSE(LevelButton(i).interactable);
        Frames(1);
    }
    EXPECT_EQ(ActiveScene(), "Hunting");
}

TEST_F(MainMenuTest, SoundOffThenOnResumesTheMusicWhereItPaused) {
    EnterMenu();
    Seconds(1.0f);
    engine::AudioSource& music = *AudioManager::instance->soundSource;
    ASSERT_TRUE(music.isPlaying());
    EXPECT_EQ(music.clip->name, "MainMenu");
    menu->SoundToggle();
    EXPECT_FALSE(AudioManager::isSoundOn);
    EXPECT_TRUE(music.isPaused());
    EXPECT_EQ(engine::AudioListener::volume, 0.0f);
    EXPECT_EQ(menu->SoundButton->GetComponent<engine::Image>()->sprite.name, "off");
    const float pausedAt = music.time();
    // Well away from 0, so music that restarted from the beginning would fail the last check;
    // music that had kept playing would be about two seconds ahead.
    EXPECT_GT(pausedAt, 0.9f);
    Seconds(2.0f);
    menu->SoundToggle();
    EXPECT_TRUE(AudioManager::isSoundOn);
    EXPECT_EQ(engine::AudioListener::volume, 1.0f);
    EXPECT_EQ(menu->SoundButton->GetComponent<engine::Image>()->sprite.name, "on");
    EXPECT_TRUE(music.isPlaying());
    EXPECT_NEAR(music.time(), pausedAt, 0.05f);
}

// RateUs and MoreGames open the page from the settings through the platform's opener.
TEST_F(MainMenuTest, StorePagesOpenFromTheSettingsAndOnlyOverHttp) {
    const fs::path script = dir / "opener";
    const fs::path record = dir / "opened.txt";
    // The script appends one line per argument, so a second launch would show up as an extra line.
    // The temporary stream closes at the end of the statement, before the script can be run.
    std::ofstream(script) << "#!/bin/sh\nprintf '%s\\n' \"$@\" >> '" << record.string() << "'\n";
    fs::permissions(script, fs::perms::owner_all);
    eng.platform().SetUrlLauncher(script.string());
    eng.config().Set(MainMenu::kStorePageKey, "https://store.example/ridgeline");
    eng.config().Set(MainMenu::kDeveloperPageKey, "file:///etc/passwd");
    EnterMenu();

    engine::Log::Capture capture;
    // The refused page is tried first, so a launch it caused by mistake would have time to reach
    // the record before the final count.
    menu->MoreGames();
    EXPECT_TRUE(capture.Contains("OpenURL refused"));
    menu->RateUs();
    std::string opened;
    // The opener is a separate process, so its record is polled for up to 300 x 10 ms, about three
    // seconds. The file is opened anew each time because it may not exist yet.
    for (int i = 0; i < 300 && opened.empty(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::ifstream in(record);
        std::getline(in, opened);
    }
    EXPECT_EQ(opened, "https://store.example/ridgeline");
    // Leaves a late second launch a moment to write its line.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    std::ifstream in(record);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    EXPECT_EQ(lines.size(), 1u);  // the file:// page never reached the opener
}

}  // namespace
