/*
 * Plays a hunt's HUD from outside: each test enters a level, raises hub events, calls the button
 * methods or taps keys, lets time pass, and checks the panels, texts, log, saved progress and time
 * scale. Delays are tested from both sides where it matters, by looking shortly before and shortly
 * after they run out. Score, rank, hunts, sound and pause are static state that outlives a scene,
 * so the tests set the values they depend on and check what leaving a level does to them.
 */
#include "game/level/UIEvents.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/Time.h"
#include "engine/input/InputSubsystem.h"
#include "engine/input/ScriptedInput.h"
#include "game/core/ProgressFile.h"
#include "tests/support/HudFixture.h"

using hudtest::HudTest;

namespace {

// Counts the app's returns from the background.
class PauseWatcher : public engine::Component {
public:
    // Not owned. The test points it at its own counter after adding the component; while it is
    // null nothing is counted.
    int* resumes = nullptr;
    void OnApplicationPause(bool paused) override {
        if (!paused && resumes) ++*resumes;
    }
};

class UIEventsTest : public HudTest {
protected:
    // Reads the file back from disk, so it shows what was really saved and not what is in memory.
    // A failed read marks the test as failed and gives a null value instead of stopping here.
    nlohmann::json StoredProgress() {
        auto text = ProgressFile::Read(dir / "ridgeline_0.pso");
        EXPECT_TRUE(text) << text.error();
        return text ? nlohmann::json::parse(*text) : nlohmann::json{};
    }
    // Looks at the progress in memory, the counterpart of StoredProgress(). An index past the end
    // throws instead of reading beyond the list.
    bool LevelUnlocked(int level) { return data->Levels.at(static_cast<size_t>(level)); }
};

TEST_F(UIEventsTest, FirstFrameReportsTheStartAndSetsTheMenuAd) {
    // Set before entering, because the volume expected below is applied when the level starts.
    AudioManager::isSoundOn = false;
    EnterHunt(3);
    EXPECT_TRUE(MainMenu::ShowAd);
    EXPECT_EQ(engine::AudioListener::volume, 0.0f);
    EXPECT_EQ(Reported(R"({"LVL3":"start"})"), 1u);
}

TEST_F(UIEventsTest, LevelThreeCompletedUnlocksTheFourthSavesAndShowsThePanel) {
    EnterHunt(3);
    LevelManager::Score = 450;
    LevelManager::Rank = "A";
    // A value other than the 2 expected later, so the test can tell that completing the level
    // changed it, both in memory and in the file.
    data->MaxPigs = 9;
    // 231.6 must appear as "231 m": the best shot is cut to whole metres, not rounded to 232.
    hud->scores->AddScore(10, 231.6f);
    hud->scores->AddScore(10, 95.0f);
    hub->onLevelCompleted.Invoke();

    // The panel comes two seconds after completion. This stops at 1.9 s, and the next step goes to
    // 2.05 s, where unlock, save, panel and report must all have happened.
    Seconds(1.9);
    EXPECT_FALSE(LevelUnlocked(4)) << "the unlock waits for the panel";
    EXPECT_FALSE(Open(hud->LevelCompletedPanel));
    EXPECT_FALSE(UIEvents::LevelEnded());

    Seconds(0.15);
    EXPECT_TRUE(LevelUnlocked(4));
    EXPECT_EQ(data->MaxPigs, 2);
    const nlohmann::json stored = StoredProgress();
    EXPECT_TRUE(stored["Levels"][4].get<bool>());
    EXPECT_EQ(stored["MaxPigs"], 2);
    EXPECT_TRUE(Open(hud->LevelCompletedPanel));
    EXPECT_EQ(hud->LevelCompletedScore->text, "Score : 450");
    EXPECT_EQ(hud->LevelCompletedRank->text, "Rank : A");
    EXPECT_EQ(hud->LevelCompletedDistance->text, "Distance score : 340   Best shot : 231 m");
    EXPECT_EQ(Reported(R"({"LVL4":"complete"})"), 1u);
    EXPECT_TRUE(UIEvents::LevelEnded());
    // The start of level 3, then the completion naming the level it unlocked.
    EXPECT_EQ(LevelReports(), (std::vector<std::string>{R"(GameData {"LVL3":"start"})",
                                                        R"(GameData {"LVL4":"complete"})"}));
    EXPECT_TRUE(MouseLock::mouseLocked == false) << "the panel's buttons need the cursor";

    // The interstitial has a wait of its own that starts with the panel: none at 2.05 s after
    // completion, one after a further 2.05 s.
    EXPECT_EQ(log.Count("ShowVideoAdOnTimer Hunt"), 0u);
    Seconds(2.05);
    EXPECT_EQ(log.Count("ShowVideoAdOnTimer Hunt"), 1u);
}

TEST_F(UIEventsTest, TheLastLevelUnlocksNothingAndStillShowsThePanel) {
    EnterHunt(GameData::kLevelCount - 1);
    // A copy of the whole list, so that a change to any level's flag would be noticed, not just to
    // the last one.
    const std::vector<bool> before = data->Levels;
    hub->onLevelCompleted.Invoke();
    Seconds(2.05);
    EXPECT_EQ(data->Levels, before);
    EXPECT_TRUE(Open(hud->LevelCompletedPanel));
    EXPECT_EQ(Reported(R"({"LVL7":"complete"})"), 1u);
}

TEST_F(UIEventsTest, PauseDuringTheWaitStillShowsThePanelOnRealTime) {
    EnterHunt(0);
    hub->onLevelCompleted.Invoke();
    Seconds(0.5);
    hud->Pause();
    // 0.5 + 1.55 = 2.05 s of real time. For the last 1.55 s the time scale is 0, so a wait on
    // scaled time would still be at 0.5 s. The panel opens without ending the pause.
    Seconds(1.55);
    EXPECT_TRUE(Open(hud->LevelCompletedPanel));
    EXPECT_TRUE(LevelUnlocked(1));
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    EXPECT_TRUE(UIEvents::IsPaused());
}

// Leaves the level 0.5 s into the two-second wait, in four ways. The unlock, the save and the
// report must not be lost with the scene, and must not happen a second time once the wait would
// have ended.
TEST_F(UIEventsTest, LeavingDuringTheWaitKeepsTheUnlockTheSaveAndTheReport) {
    size_t reports = 0;
    for (const char* way : {"Home", "Restart", "Next", "unload"}) {
        SCOPED_TRACE(way);
        // Locks the levels again. Otherwise the unlock from the previous way out would satisfy the
        // check for this one.
        data->Levels = GameData::Authored().Levels;
        EnterHunt(0);
        hub->onLevelCompleted.Invoke();
        Seconds(0.5);
        const std::string w = way;
        if (w == "Home") hud->Home();
        if (w == "Restart") hud->Restart();
        if (w == "Next") hud->Next();
        if (w == "unload") eng.scenes().LoadScene(UIEvents::kMenuScene);
        Frames(2);
        EXPECT_TRUE(LevelUnlocked(1));
        EXPECT_TRUE(StoredProgress()["Levels"][1].get<bool>());
        // The log keeps the reports of earlier passes, so the expected total grows by one each
        // time round.
        EXPECT_EQ(Reported(R"({"LVL1":"complete"})"), ++reports);
        Seconds(2.0);
        // This is the start of the message logged when a save fails; none may appear.
        EXPECT_EQ(log.Count("progress after level"), 0u);
        EXPECT_EQ(Reported(R"({"LVL1":"complete"})"), reports) << "reported once";
    }
}

TEST_F(UIEventsTest, AFailedSaveIsLoggedAndThePanelStillShows) {
    EnterHunt(0);
    // Returning false from this hook makes the save fail before the written file takes its final
    // name.
    persister->writeOptions.beforeRename = [](const std::filesystem::path&) { return false; };
    hub->onLevelCompleted.Invoke();
    Seconds(2.05);
    EXPECT_TRUE(Open(hud->LevelCompletedPanel));
    EXPECT_TRUE(LevelUnlocked(1)) << "kept in memory for the next save";
    EXPECT_EQ(log.Count("progress after level 0 was not saved"), 1u);
    EXPECT_EQ(Reported(R"({"LVL1":"complete"})"), 1u);
}

// Each attack runs its own one-second sequence, and the second does not cancel or restart the
// first. With attacks at 0 and 0.5 s the sounds are due at 1.0 and 1.5 s; the checks fall at 0.95,
// 1.05 and 1.55 s.
TEST_F(UIEventsTest, TwoAttacksWithinASecondRunTheFailedSequenceTwice) {
    EnterHunt(2);
    hub->onGameOver.Invoke();
    Seconds(0.5);
    hub->onGameOver.Invoke();
    Seconds(0.45);
    EXPECT_EQ(deadSounds, 0) << "one real second after the attack";
    EXPECT_FALSE(Open(hud->WatchRewardedPanel));
    Seconds(0.1);
    EXPECT_EQ(deadSounds, 1);
    EXPECT_TRUE(Open(hud->WatchRewardedPanel));
    EXPECT_TRUE(hud->Damage->gameObject().activeInHierarchy());
    Seconds(0.5);
    EXPECT_EQ(deadSounds, 2);
    EXPECT_EQ(Reported(R"({"LVL2":"failed"})"), 2u);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f) << "a failed level is not paused";
}

TEST_F(UIEventsTest, NoThanksShowsTheFailedPanelAndAnInterstitialLater) {
    EnterHunt(0);
    LevelManager::Score = 30;
    LevelManager::Rank = "c";
    // Opened by hand to skip the failed sequence that would otherwise bring it up.
    hud->WatchRewardedPanel->SetActive(true);
    hud->NoThanks();
    EXPECT_FALSE(Open(hud->WatchRewardedPanel));
    EXPECT_TRUE(Open(hud->GameOver));
    EXPECT_EQ(hud->Score->text, "Score : 30");
    EXPECT_EQ(hud->Rank->text, "Rank : c");
    // Nothing hunted on this visit yet: the line says so rather than showing a 0 m shot.
    EXPECT_EQ(hud->GameOverVisit->text, "Kills : 0   Best shot : -");

    Seconds(2.05);
    EXPECT_EQ(log.Count("ShowVideoAdOnTimer Hunt"), 1u);
    hud->ResumeGame();
    EXPECT_EQ(log.Count("ShowRewardedVideo Hunt"), 1u);
    // The text is built when the panel is shown, so NoThanks() has to be called again to see this
    // kill. 48.9 is cut to 48.
    hud->scores->AddScore(10, 48.9f);
    hud->NoThanks();
    EXPECT_EQ(hud->GameOverVisit->text, "Kills : 1   Best shot : 48 m");
}

TEST_F(UIEventsTest, OneRewardRestartsTheLevelOnceAfterSeveralVisits) {
    EnterHunt(0);
    // Taken during the first visit as the baseline. Each later visit has to remove its listeners
    // on leaving, or the number would grow with every restart.
    const size_t rewardListeners = hub->onRewardedVedio.ListenerCount();
    hud->Restart();
    Frames(2);
    hud->Restart();
    Frames(2);
    // One build for entering and one for each of the two restarts.
    ASSERT_EQ(huntBuilds, 3);
    // A load asked for twice in one frame happens once, so count what would ask.
    EXPECT_EQ(hub->onRewardedVedio.ListenerCount(), rewardListeners);
    EXPECT_EQ(hub->onRewardedVedioShowing.ListenerCount(), rewardListeners);
    LevelManager::totalHit = 6;
    // Stops time as a pause would, so the test can see that the reward's restart sets it going
    // again.
    engine::Time::SetTimeScale(0.0f);
    hub->onRewardedVedioShowing.Invoke();
    EXPECT_EQ(engine::AudioListener::volume, 0.0f);

    hub->onRewardedVedio.Invoke();
    Frames(3);
    EXPECT_EQ(huntBuilds, 4);
    // This is where the reward differs from the Restart button, which sets the hunts back to 0.
    EXPECT_EQ(LevelManager::totalHit, 6) << "the player continues with the hunts";
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_EQ(engine::AudioListener::volume, 1.0f);
}

TEST_F(UIEventsTest, ARewardEarnedWhilePausedRestartsTheLevelRunning) {
    EnterHunt(0);
    // The failed-level offer came up over the pause panel, and the video was watched.
    hud->Pause();
    hub->onRewardedVedio.Invoke();
    Frames(3);
    // Entering the level was the first build, the reward's restart the second.
    EXPECT_EQ(huntBuilds, 2);
    EXPECT_FALSE(UIEvents::IsPaused());
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
}

TEST_F(UIEventsTest, PauseAndResume) {
    EnterHunt(0);
    hud->Pause();
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    EXPECT_TRUE(Open(hud->PausePanel));
    EXPECT_TRUE(UIEvents::IsPaused());
    EXPECT_TRUE(UIEvents::HoldsCursor());
    EXPECT_EQ(pauses, 1);
    EXPECT_EQ(log.Count("ShowVideoAdOnTimer Hunt"), 1u);

    // Something else (a slow-motion camera) writes the time scale: the pause wins.
    engine::Time::SetTimeScale(0.2f);
    // The pause is put back during the frame, not at the moment of the write, so one frame has to
    // run before the check.
    Frame();
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);

    hud->Resume();
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_FALSE(Open(hud->PausePanel));
    EXPECT_FALSE(UIEvents::IsPaused());
    EXPECT_FALSE(MouseLock::mouseLocked) << "no desktop look here to take the cursor";
    EXPECT_EQ(resumes, 1);
}

TEST_F(UIEventsTest, EscapeTogglesThePause) {
    engine::ScriptedInput keys(eng.Get<engine::InputSubsystem>());
    EnterHunt(0);
    // The same key opens and closes the pause. Each tap gets a frame of its own, so the two are
    // handled separately.
    keys.TapKey("escape");
    Frame();
    EXPECT_TRUE(UIEvents::IsPaused());
    keys.TapKey("escape");
    Frame();
    EXPECT_FALSE(UIEvents::IsPaused());
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
}

// Another window in front pauses the hunt on its panel, without the pause button's
// interstitial; coming back leaves it paused for the player to resume, and it is no
// return from the background.
TEST_F(UIEventsTest, LosingTheWindowFocusPausesTheHuntWithoutAnAd) {
    EnterHunt(0);
    int resumes = 0;
    auto& watcher = eng.scenes().activeScene().Create("watcher").AddComponent<PauseWatcher>();
    watcher.resumes = &resumes;
    eng.platform().NotifyFocus(false);
    Frame();
    EXPECT_TRUE(UIEvents::IsPaused());
    EXPECT_TRUE(Open(hud->PausePanel));
    // Losing focus goes through the same pause notice as the button; only the ad is left out.
    EXPECT_EQ(pauses, 1);
    EXPECT_EQ(log.Count("ShowVideoAdOnTimer Hunt"), 0u);
    eng.platform().NotifyFocus(true);
    Frame();
    EXPECT_TRUE(UIEvents::IsPaused()) << "the player resumes, not the window";
    EXPECT_EQ(resumes, 0) << "a focus change is no return from the background";

    hud->Resume();
    // Opens the failed panel. Pausing now would put the pause panel on top of it.
    hud->NoThanks();  // a panel is open: the focus changes nothing
    eng.platform().NotifyFocus(false);
    Frame();
    EXPECT_FALSE(UIEvents::IsPaused());
}

// Leaves level 1 by each button with 7 hunts and a score of 70. Next carries hunts, score and rank
// over to the menu and marks the level as completed; Home and Restart clear all three and leave
// the mark unset.
TEST_F(UIEventsTest, NextKeepsTheHuntsAndHomeAndRestartResetThem) {
    struct Case {
        const char* action;
        const char* scene;
        int huntsAfter;
    };
    for (const Case& c :
         {Case{"Next", "Menu", 7}, Case{"Home", "Menu", 0}, Case{"Restart", "Hunt", 0}}) {
        SCOPED_TRACE(c.action);
        EnterHunt(1);
        LevelManager::totalHit = 7;
        LevelManager::Score = 70;
        LevelManager::Rank = "C+";
        // Cleared for each pass, since the flag is static and would otherwise still hold what an
        // earlier way out had set.
        MainMenu::isLevelCompleted = false;
        hud->Pause();  // left from the pause panel: the time scale must not follow
        const std::string action = c.action;
        if (action == "Next") hud->Next();
        if (action == "Home") hud->Home();
        if (action == "Restart") hud->Restart();
        Frames(2);
        EXPECT_EQ(ActiveScene(), c.scene);
        EXPECT_EQ(LevelManager::totalHit, c.huntsAfter);
        EXPECT_EQ(LevelManager::Score, c.huntsAfter * 10);
        // The rank goes with the hunts: kept at 7, empty at 0.
        EXPECT_EQ(LevelManager::Rank.empty(), c.huntsAfter == 0);
        EXPECT_EQ(MainMenu::isLevelCompleted, action == "Next");
        EXPECT_EQ(engine::Time::timeScale(), 1.0f);
        EXPECT_FALSE(UIEvents::IsPaused());
    }
}

TEST_F(UIEventsTest, ZoomIndicatorFollowsTheScopeSteps) {
    EnterHunt(0);
    // The first zoom event opens the scope and shows 0; the second to fourth show the other three
    // values in turn.
    const float expected[] = {0.0f, 0.226f, 0.487f, 0.738f};
    for (float value : expected) {
        hub->onZoom.Invoke();
        EXPECT_FLOAT_EQ(hud->Zoomer->value(), value);
        EXPECT_TRUE(hud->Zoomer->gameObject().activeInHierarchy());
        EXPECT_TRUE(Open(hud->ZoomerToggleButton));
        EXPECT_TRUE(Open(hud->Scope));
    }
    // Closing the scope also sets the step count back, so the next zoom starts from the first step
    // again.
    hub->onToggleZoom.Invoke();
    EXPECT_FALSE(hud->Zoomer->gameObject().activeInHierarchy());
    EXPECT_FALSE(Open(hud->ZoomerToggleButton));
    EXPECT_FALSE(Open(hud->Scope));
    EXPECT_EQ(hud->zoomSteps(), 0);
    EXPECT_FLOAT_EQ(hud->Zoomer->value(), 0.0f);

    // Counting from a closed scope, the fifth event reaches the full 1.0. The sixth has no value
    // of its own.
    for (int i = 0; i < 5; ++i) hub->onZoom.Invoke();
    EXPECT_FLOAT_EQ(hud->Zoomer->value(), 1.0f);
    hub->onZoom.Invoke();
    EXPECT_FLOAT_EQ(hud->Zoomer->value(), 0.0f) << "steps past the last show 0";
}

// The first banner starts the seven-second wait, and a later one replaces the text without
// extending it. Shown at 0 and again at 5 s, the banner is gone at 7.05 s; counted from the second
// show it would have stayed until 12 s.
TEST_F(UIEventsTest, EachKillBannerIsHiddenSevenScaledSecondsAfterTheEarliestShow) {
    EnterHunt(0);
    hub->OnPigShoot.Invoke();
    EXPECT_TRUE(hud->MissionStats->gameObject().activeInHierarchy());
    Seconds(5.0);
    hub->onGameCompleted.Invoke();
    EXPECT_EQ(hud->statsText->text, "Good Job!\nFind Next Targets And Shoot Them All ");
    Seconds(2.05);
    EXPECT_FALSE(hud->MissionStats->gameObject().activeInHierarchy());
    EXPECT_EQ(log.Count("ShowVideoAdOnTimer Hunt"), 1u) << "the wave's interstitial";

    // Under pause the scaled wait stands still.
    hub->OnPigShoot.Invoke();
    hud->Pause();
    // More than the seven seconds in real time, but the time scale is 0, so none of it counts.
    Seconds(8.0);
    EXPECT_TRUE(hud->MissionStats->gameObject().activeInHierarchy());
}

TEST_F(UIEventsTest, HintArrowPointsAtAnAnimalAndHides) {
    EnterHunt(0);
    // Asked for with no animal in the scene, the hint must find nothing to point at and cope with
    // that.
    hud->Hint();
    Frame();
    EXPECT_FALSE(Open(hud->Arrow)) << "no animal left: the arrow hides at once";

    engine::GameObject& animal = scene().Create("Animal");
    animal.SetTag("enemy");
    // Placed along +x, so an arrow that points at it has a forward x close to 1.
    animal.transform().SetPosition({10.0f, 0.0f, 0.0f});
    engine::ScriptedInput keys(eng.Get<engine::InputSubsystem>());
    keys.TapKey("h");  // the hint button's key
    Frame();
    Frame();
    ASSERT_TRUE(Open(hud->Arrow));
    EXPECT_NEAR(hud->Arrow->transform().forward().x, 1.0f, 1e-4f);
    Seconds(10.05);
    EXPECT_FALSE(Open(hud->Arrow)) << "ten scaled seconds";

    hud->Hint();
    Frame();
    // Finishing the wave hides the arrow within the call, without waiting for a frame or for the
    // ten seconds.
    hub->onGameCompleted.Invoke();
    EXPECT_FALSE(Open(hud->Arrow));

    hud->Hint();
    Frame();
    // The object still exists and keeps its tag, so the arrow has to react to its being inactive
    // and not wait for it to be destroyed.
    animal.SetActive(false);  // killed: switched off before it is removed
    Frame();
    EXPECT_FALSE(Open(hud->Arrow));
}

}  // namespace
