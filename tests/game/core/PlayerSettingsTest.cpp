/*
 * Checks how the player's settings travel between a PlayerSettings value, the JSON file in the
 * data folder and the run's Config. LayOver is the start-up side: it lays the file over the
 * config, holds numbers in range and removes leftover temporary files. Save writes at once while
 * SaveSoon queues, so FinishSaves has to run before a test looks at a queued file. After LayOver
 * meets a file it cannot read, saves to it are refused, even from a new settings object, until a
 * later LayOver reads it. The last test drives the same path from the settings screen.
 */
#include "game/core/PlayerSettings.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/serialization/AtomicFile.h"
#include "engine/util/Config.h"
#include "engine/util/Log.h"
#include "game/core/AudioManager.h"
#include "game/menu/SettingsScreen.h"
#include "game/weapon/look/FPSController.h"
#include "tests/support/CoreFixture.h"

namespace {

using coretest::CoreTest;

// Both helpers use the path PlayerSettings itself derives from the fixture's folder, so planted
// files land where the loader looks.
class PlayerSettingsTest : public CoreTest {
protected:
    std::filesystem::path File() const { return PlayerSettings::PathIn(dir); }
    // The temporary stream closes at the end of the statement, so the text is in the file before
    // the next step reads it.
    void WriteFile(const std::string& text) { std::ofstream(File()) << text; }
};

// Saved off the frame, in the order asked, with the values of the moment of asking; a
// write that fails is logged under the caller's words.
TEST_F(PlayerSettingsTest, SaveSoonWritesInOrderAndSaysWhatFailed) {
    PlayerSettings s;
    s.look.sensitivity = 1.5f;
    s.SaveSoon(File(), "first", engine::Log::Channel::Error, engine::Log::Level::Error);
    s.look.sensitivity = 3.0f;
    s.SaveSoon(File(), "second", engine::Log::Channel::Error, engine::Log::Level::Error);
    // Waits for the queued saves; without it Load could run before the file is there.
    PlayerSettings::FinishSaves();
    auto saved = PlayerSettings::Load(File(), PlayerSettings{});
    ASSERT_TRUE(saved) << saved.error();
    // 3.0 and not 1.5 shows that the later request was also the last one written.
    EXPECT_FLOAT_EQ(saved.value().look.sensitivity, 3.0f);

    // A plain file takes the folder's place, so the save below has to fail. SaveSoon has returned
    // by then, and the log carries the failure instead of a result.
    std::ofstream(dir / "plain-file") << "x";
    engine::Log::Capture capture;
    s.SaveSoon(PlayerSettings::PathIn(dir / "plain-file"), "not kept", engine::Log::Channel::Error,
               engine::Log::Level::Error);
    PlayerSettings::FinishSaves();
    EXPECT_EQ(capture.Count("not kept: cannot create the data folder"), 1u);
}

TEST_F(PlayerSettingsTest, SavedSettingsComeBackOverTheRunsSettings) {
    PlayerSettings s;
    s.look.sensitivity = 2.5f;
    s.look.invertY = true;
    s.audio.musicVolume = 0.25f;
    s.hud.showWind = false;
    s.actionCamera.enabled = false;
    ASSERT_TRUE(s.Save(File()));

    engine::Config config;
    config.Set("audio.effectsVolume", 0.5f);  // from --config; the file's value wins
    PlayerSettings::LayOver(config, dir);
    // Each fallback below differs from the value expected, so a missing key fails the check as
    // well.
    EXPECT_FLOAT_EQ(config.GetFloat("look.sensitivity", 0), 2.5f);
    EXPECT_TRUE(config.GetBool("look.invertY", false));
    EXPECT_FLOAT_EQ(config.GetFloat("audio.musicVolume", 0), 0.25f);
    // Never set on the saved object, yet the file holds its default of 1.0, and that replaces the
    // 0.5.
    EXPECT_FLOAT_EQ(config.GetFloat("audio.effectsVolume", 0), 1.0f);
    EXPECT_FALSE(config.GetBool("hud.showWind", true));
    EXPECT_TRUE(config.GetBool("hud.showRange", false));
    EXPECT_FALSE(config.GetBool("actionCamera.enabled", true));
}

TEST_F(PlayerSettingsTest, APartialFileKeepsTheRestAndNumbersAreHeldInRange) {
    // One value for each rule: 99 drops to the upper limit, -3 rises to 0, the unknown group is
    // passed over, an unknown choice falls back, and a known one is matched whatever its case.
    WriteFile(R"({"look":{"sensitivity":99},"audio":{"musicVolume":-3},"future":{"x":1},)"
              R"("hud":{"touchControls":"sometimes"},"render":{"quality":"medium"}})");
    engine::Config config;
    // The file has a look group but no invertY in it, so this value has to survive the merge.
    config.Set("look.invertY", true);
    PlayerSettings::LayOver(config, dir);
    EXPECT_FLOAT_EQ(config.GetFloat("look.sensitivity", 0), PlayerSettings::kMaxSensitivity);
    EXPECT_FLOAT_EQ(config.GetFloat("audio.musicVolume", 1), 0.0f);
    EXPECT_TRUE(config.GetBool("look.invertY", false));
    EXPECT_EQ(config.GetString("hud.touchControls", ""), "auto") << "an unknown choice";
    EXPECT_EQ(config.GetString("render.quality", ""), "Medium") << "in the list's spelling";
}

// A file that cannot be read may still hold what the player chose: it costs one line,
// changes nothing, and no save of this run replaces it.
TEST_F(PlayerSettingsTest, ADamagedFileCostsOneLineChangesNothingAndIsNotSavedOver) {
    // The planting is a function and not done up front, because all cases use the same path and
    // have to take turns.
    struct Case {
        const char* name;
        std::function<void()> plant;
    };
    // Turns a text into a planting function. The inner lambda keeps only the pointer, which works
    // because string literals last for the whole program.
    const auto text = [this](const char* t) { return [this, t] { WriteFile(t); }; };
    const Case cases[] = {
        {"torn", text("{\"look\":{\"sensitivity\":")},
        {"not an object", text("[1,2]")},
        {"wrong type", text(R"({"look":{"invertY":"yes"}})")},
        {"a folder", [this] { std::filesystem::create_directory(File()); }},
        {"a link loop", [this] { std::filesystem::create_symlink(File().filename(), File()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears what the case before planted. remove takes an empty folder and also a link
        // itself, without following it, so no kind needs special care.
        std::filesystem::remove(File());
        c.plant();
        // Asks about the path itself, as following the looping link would fail. Only a regular
        // file has text to compare later.
        const auto before = std::filesystem::symlink_status(File()).type();
        const std::string bytes = before == std::filesystem::file_type::regular
                                      ? engine::AtomicFile::ReadText(File()).value()
                                      : std::string();
        engine::Config config;
        config.Set("look.sensitivity", 1.5f);
        engine::Log::Capture capture;
        PlayerSettings::LayOver(config, dir);
        EXPECT_EQ(capture.Lines().size(), 1u);
        EXPECT_TRUE(capture.Contains("settings.json"));
        EXPECT_TRUE(capture.Contains("not saved over this run"));
        EXPECT_FLOAT_EQ(config.GetFloat("look.sensitivity", 0), 1.5f);
        // Holds for the wrong type too, where the file does name invertY: a value that cannot be
        // used leaves no key behind.
        EXPECT_FALSE(config.Has("look.invertY"));

        // A fresh object built from the config is refused as well, so the refusal does not depend
        // on the object that does the saving.
        auto saved = PlayerSettings::FromConfig(config).Save(File());
        EXPECT_FALSE(saved);
        EXPECT_EQ(std::filesystem::symlink_status(File()).type(), before);
        if (before == std::filesystem::file_type::regular) {
            EXPECT_EQ(engine::AtomicFile::ReadText(File()).value(), bytes);
        }
    }
    // Mended before the next run: that run reads it and saves again.
    std::filesystem::remove(File());
    WriteFile(R"({"look":{"invertY":true}})");
    engine::Config config;
    // Stands for the next start: once LayOver has read the file, Save works on the same path
    // again.
    PlayerSettings::LayOver(config, dir);
    EXPECT_TRUE(config.GetBool("look.invertY", false));
    EXPECT_TRUE(PlayerSettings::FromConfig(config).Save(File()));
}

TEST_F(PlayerSettingsTest, StartUpRemovesTheLeftoversOfAKilledSave) {
    // Named like a save's temporary file: a dot, the file name, .tmp-, a process id and a counter.
    // The id is too high for a living process, so nobody is still writing it.
    const auto leftover = dir / ".settings.json.tmp-999999999-0";
    std::ofstream(leftover) << "{}";
    engine::Config config;
    PlayerSettings::LayOver(config, dir);
    EXPECT_FALSE(std::filesystem::exists(leftover));
}

// The look and the volumes read the run's settings straight, so numbers that come
// from the --config file are held in range as well, with no saved file and with a
// damaged one.
TEST_F(PlayerSettingsTest, TheRunsOwnNumbersAreHeldInRangeToo) {
    for (const char* file : {"", "{\"look\":"}) {
        SCOPED_TRACE(file);
        std::filesystem::remove(File());
        if (*file) WriteFile(file);
        engine::Config config;
        // All three lie outside their ranges: -3 goes up to the lowest sensitivity, while 7 and
        // 1e30 both come down to the full volume of 1.0.
        config.Set("look.sensitivity", -3.0f);
        config.Set("audio.musicVolume", 7.0f);
        config.Set("audio.effectsVolume", 1e30);
        PlayerSettings::LayOver(config, dir);
        EXPECT_FLOAT_EQ(config.GetFloat("look.sensitivity", 0), PlayerSettings::kMinSensitivity);
        EXPECT_FLOAT_EQ(config.GetFloat("audio.musicVolume", 0), 1.0f);
        EXPECT_FLOAT_EQ(config.GetFloat("audio.effectsVolume", 0), 1.0f);
        EXPECT_FALSE(config.Has("look.invertY")) << "keys it does not set stay unset";
    }
}

// The settings screen changes the run at once, the look and the volumes follow, and
// the file is written when the screen closes.
TEST_F(PlayerSettingsTest, TheSettingsScreenAppliesAtOnceAndSavesOnClose) {
    // The null backend needs no sound device, and the group volumes can still be read back from
    // it.
    eng.Add(std::make_unique<engine::AudioSystem>(
        eng, engine::AudioSystem::Options{engine::AudioSystem::Backend::Null}));
    scene().Create("Audio").AddComponent<AudioManager>();
    auto& look = scene().Create("Rig").AddComponent<FPSController>();
    engine::GameObject& panel = scene().Create("Settings");
    // Inactive while the widgets are attached, so the screen does not open with pointers still
    // unset; activating it later fills the widgets from the config.
    panel.SetActive(false);
    auto& screen = panel.AddComponent<SettingsScreen>();
    screen.sensitivity = &scene().Create("Sensitivity").AddComponent<engine::Slider>();
    screen.invertY = &scene().Create("Invert").AddComponent<engine::Toggle>();
    screen.musicVolume = &scene().Create("Music").AddComponent<engine::Slider>();
    screen.effectsVolume = &scene().Create("Effects").AddComponent<engine::Slider>();
    screen.quality = &scene().Create("Quality").AddComponent<engine::Button>();
    screen.qualityValue = &scene().Create("QualityValue").AddComponent<engine::Text>();
    int changes = 0;
    PlayerSettings::Changed().AddListener(&screen, [&changes] { ++changes; });
    screen.touchControls = &scene().Create("Touch").AddComponent<engine::Button>();
    screen.touchControlsValue = &scene().Create("TouchValue").AddComponent<engine::Text>();
    Frames(1);
    // Taken after one frame, at sensitivity 1 and without inversion, as the base for the
    // comparison below.
    const float baseY = look.sensitivityY;

    panel.SetActive(true);
    EXPECT_FLOAT_EQ(screen.sensitivity->value(), 1.0f);  // shows the run's values
    EXPECT_FALSE(screen.invertY->isOn());
    screen.sensitivity->SetValue(2.0f);
    screen.invertY->SetIsOn(true);
    screen.musicVolume->SetValue(0.4f);
    screen.effectsVolume->SetValue(0.0f);
    EXPECT_EQ(screen.touchControlsValue->text, "Auto");
    screen.touchControls->Click();
    screen.touchControls->Click();  // auto, always, never
    EXPECT_EQ(screen.touchControlsValue->text, "Never");
    // The config keeps the word in lower case, while the label shows it with a capital.
    EXPECT_EQ(eng.config().GetString("hud.touchControls", ""), "never");
    EXPECT_FLOAT_EQ(eng.config().GetFloat("look.sensitivity", 0), 2.0f);
    // The sensitivity doubles the value and the inversion turns its sign, so baseY becomes -2 *
    // baseY, with no frame run in between.
    EXPECT_FLOAT_EQ(look.sensitivityY, -2.0f * baseY);
    EXPECT_FLOAT_EQ(engine::AudioSource::GroupVolume(engine::AudioGroup::Music), 0.4f);
    EXPECT_FLOAT_EQ(engine::AudioSource::GroupVolume(engine::AudioGroup::Effects), 0.0f);
    // The graphics quality steps through the choices on each click, from Auto.
    EXPECT_EQ(screen.qualityValue->text, "Auto");
    // Earlier edits may have raised the count already, so the check uses the difference: five
    // clicks, five changes.
    const int before = changes;
    // Begins one step after Auto and goes past the end of the choices, which covers the step from
    // High back to Auto and on to Low.
    for (const char* expected : {"Low", "Medium", "High", "Auto", "Low"}) {
        screen.quality->onClick.Invoke();
        EXPECT_EQ(screen.qualityValue->text, expected);
        EXPECT_EQ(eng.config().GetString("render.quality", ""), expected);
    }
    EXPECT_EQ(changes, before + 5);
    // The edits so far have reached the config but not the disk.
    EXPECT_FALSE(std::filesystem::exists(File()));

    // Hides the panel and queues the save, so the file can be relied on only after FinishSaves.
    screen.Close();
    EXPECT_FALSE(panel.activeSelf());
    PlayerSettings::FinishSaves();  // written off the frame
    auto saved = PlayerSettings::Load(File(), PlayerSettings{});
    ASSERT_TRUE(saved) << saved.error();
    EXPECT_FLOAT_EQ(saved.value().look.sensitivity, 2.0f);
    EXPECT_TRUE(saved.value().look.invertY);
    EXPECT_FLOAT_EQ(saved.value().audio.effectsVolume, 0.0f);
    EXPECT_EQ(saved.value().render.quality, "Low");
    // And it comes back over the run's settings at the next start.
    engine::Config next;
    // The config starts out empty, so Low can come only from the file.
    PlayerSettings::LayOver(next, dir);
    EXPECT_EQ(next.GetString("render.quality", ""), "Low");
    EXPECT_EQ(saved.value().hud.touchControls, "never");
}

}  // namespace
