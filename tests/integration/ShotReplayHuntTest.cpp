// The replay of a real kill: the marksman's shot in the hunting scene is filmed by the
// level's recorder and saved as the longest kill ever, and a file the game cannot read
// is left as it is.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "engine/core/Screen.h"
#include "engine/gui/GuiSubsystem.h"
#include "engine/input/InputSubsystem.h"
#include "engine/input/ScriptedInput.h"
#include "engine/serialization/AtomicFile.h"
#include "engine/ui/UIRect.h"
#include "game/core/HunterRecords.h"
#include "game/level/ReplayViewer.h"
#include "game/level/ShotRecorder.h"
#include "game/level/ShotReplayFile.h"
#include "game/level/UIEvents.h"
#include "tests/support/HuntingFixture.h"

namespace {

class ShotReplayHuntTest : public HuntingFixture {
protected:
    ShotReplayHuntTest() { *HunterRecords::Shared() = HunterRecords{}; }
    ~ShotReplayHuntTest() override { *HunterRecords::Shared() = HunterRecords{}; }

    // Plays until the marksman's first kill has been filmed to its end.
    const ShotRecorder& HuntOneKill() {
        eng.config().Set("actionCamera.enabled", false);
        LoadHunt();
        eng.scenes().activeScene().Create("Marksman").AddComponent<Marksman>();
        ShotRecorder* recorder = ShotRecorder::Current();
        EXPECT_NE(recorder, nullptr);
        for (int frame = 0; frame < 60 * 120 && !recorder->levelLongest(); ++frame)
            eng.Frame(1.0 / 60.0);
        recorder->WaitForSaves();  // the file is written off the main thread
        return *recorder;
    }
};

TEST_F(ShotReplayHuntTest, TheKillIsFilmedFromTriggerToRestAndSaved) {
    const ShotRecorder& recorder = HuntOneKill();
    ASSERT_TRUE(recorder.levelLongest()) << "no kill filmed";
    ASSERT_GE(Marksman::runStats.kills, 1);

    auto loaded = ShotReplayFile::Load(ShotReplayFile::In(dir_));
    ASSERT_TRUE(loaded) << loaded.error();
    const ShotReplay& replay = *loaded;
    EXPECT_FLOAT_EQ(replay.distance, HunterRecords::Shared()->LongestKill);
    EXPECT_EQ(replay.kind, HunterRecords::Shared()->Kills.at(0).Kind);
    ASSERT_FALSE(replay.boneNames.empty());
    ASSERT_GT(replay.samples.size(), replay.hitSample);
    EXPECT_TRUE(replay.samples.front().bulletInFlight) << "it starts at the trigger pull";

    const ShotReplay::Track* killed = nullptr;
    for (const auto& track : replay.tracks)
        if (track.killed) killed = &track;
    ASSERT_NE(killed, nullptr);
    // The animal is there all through: alive, then its corpse.
    for (size_t s = 0; s < replay.samples.size(); ++s) ASSERT_TRUE(killed->present[s]) << s;

    // At the hit the bullet is at the animal: within its length of one of its bones.
    const ShotReplay::Sample& hit = replay.samples[replay.hitSample];
    float nearest = 1e9f;
    for (size_t b = 0; b < replay.boneNames.size(); ++b)
        nearest =
            std::min(nearest, glm::distance(hit.bullet,
                                            replay.BoneAt(*killed, replay.hitSample, b).position));
    EXPECT_LT(nearest, 3.0f);
    // From the muzzle: the first bullet sample lies about the kill's distance off.
    EXPECT_NEAR(glm::distance(replay.samples.front().bullet, hit.bullet), replay.distance,
                replay.distance * 0.15f + 2.0f);
    // And it ends with the corpse at rest.
    const size_t last = replay.samples.size() - 1;
    for (size_t b = 0; b < replay.boneNames.size(); ++b)
        EXPECT_LT(glm::distance(replay.BoneAt(*killed, last, b).position,
                                replay.BoneAt(*killed, last - 1, b).position),
                  ShotRecorder::kStillMetres + 0.004f)
            << replay.boneNames[b];
    EXPECT_GT(replay.samples.back().time, replay.samples[replay.hitSample].time);
}

TEST_F(ShotReplayHuntTest, AFileItCannotReadIsLeftAsItIs) {
    // A later game's replay: this one must not take it for its own and overwrite it.
    ShotReplay later;
    std::vector<uint8_t> bytes = later.Encode();
    bytes[4] = static_cast<uint8_t>(ShotReplay::kVersion + 1);
    const auto path = ShotReplayFile::In(dir_);
    ASSERT_TRUE(engine::AtomicFile::Write(path, bytes));

    const ShotRecorder& recorder = HuntOneKill();
    ASSERT_TRUE(recorder.levelLongest()) << "no kill filmed";
    auto after = engine::AtomicFile::Read(path);
    ASSERT_TRUE(after);
    EXPECT_EQ(*after, bytes);
}

}  // namespace

namespace {

TEST_F(ShotReplayHuntTest, TheLevelCompletePanelWatchesTheLevelsLongestKillAndComesBack) {
    engine::Screen::SetSize(1280, 720);
    const ShotRecorder& recorder = HuntOneKill();
    ASSERT_TRUE(recorder.levelLongest()) << "no kill filmed";
    UIEvents* hud = engine::FindObjectOfType<UIEvents>();
    ASSERT_NE(hud, nullptr);
    engine::GameObject* panel = hud->LevelCompletedPanel.Get();
    ASSERT_NE(panel, nullptr);
    panel->SetActive(true);
    engine::GameObject* watch = engine::GameObject::Find("WatchAgain");
    ASSERT_NE(watch, nullptr);
    ASSERT_TRUE(watch->activeInHierarchy());
    engine::ScriptedInput script{eng.Get<engine::InputSubsystem>()};
    const engine::Rect r = watch->GetComponent<engine::UIRect>()->worldRect();
    script.Click({r.x + r.width * 0.5f, r.y + r.height * 0.5f});
    for (int i = 0; i < 6; ++i) eng.Frame(1.0 / 60.0);

    auto viewers = engine::FindObjectsOfType<ReplayViewer>();
    ASSERT_EQ(viewers.size(), 1u);
    EXPECT_EQ(viewers.front()->replay, recorder.levelLongest());
    EXPECT_FALSE(panel->activeInHierarchy()) << "the HUD is hidden under the film";
    // The score's labels are the HUD's too: none lies over the film.
    const engine::DrawList2D& gui = eng.Get<engine::GuiSubsystem>().drawList();
    for (const auto& c : gui.commands())
        EXPECT_EQ(gui.TextOf(c).find("SCORE"), std::string_view::npos) << gui.TextOf(c);

    script.TapKey("escape");
    for (int i = 0; i < 6; ++i) eng.Frame(1.0 / 60.0);
    EXPECT_TRUE(engine::FindObjectsOfType<ReplayViewer>().empty());
    EXPECT_TRUE(panel->activeInHierarchy()) << "back where the player was";
}

}  // namespace
