#include "game/core/PlayerSettings.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <future>
#include <memory>

#include "engine/platform/Platform.h"
#include "engine/serialization/AtomicFile.h"
#include "engine/serialization/ObjectJson.h"
#include "engine/threads/WorkerThread.h"
#include "engine/util/Config.h"
#include "engine/util/Log.h"

namespace {

// Settings files are a few hundred bytes; anything this large is not one.
constexpr std::size_t kMaxFileBytes = 64 * 1024;

float ClampOr(float v, float lo, float hi, float fallback) {
    return std::isfinite(v) ? std::clamp(v, lo, hi) : fallback;
}

// The numbers of the run's own settings (the --config file) held in range as a saved
// file's are; keys it does not set, or sets to something else than a number (the
// reader warns of those and uses its default), are left alone.
void HoldInRange(engine::Config& config) {
    const PlayerSettings d;
    auto hold = [&config](const char* key, float lo, float hi, float fallback) {
        const nlohmann::json* value = config.Find(key);
        if (value && value->is_number())
            config.Set(key, ClampOr(value->get<float>(), lo, hi, fallback));
    };
    hold("look.sensitivity", PlayerSettings::kMinSensitivity, PlayerSettings::kMaxSensitivity,
         d.look.sensitivity);
    hold("audio.musicVolume", 0.0f, 1.0f, d.audio.musicVolume);
    hold("audio.effectsVolume", 0.0f, 1.0f, d.audio.effectsVolume);
    hold("controller.lookSpeed", PlayerSettings::kMinPadLookSpeed, PlayerSettings::kMaxPadLookSpeed,
         d.controller.lookSpeed);
    hold("controller.deadZone", 0.0f, PlayerSettings::kMaxPadDeadZone, d.controller.deadZone);
}

// Reads or writes the controller's fields under "controller.<name>".
struct ControllerFromConfig {
    const engine::Config& config;
    void operator()(const char* name, float& v) const {
        v = config.GetFloat(std::string("controller.") + name, v);
    }
    void operator()(const char* name, bool& v) const {
        v = config.GetBool(std::string("controller.") + name, v);
    }
    void operator()(const char* name, std::string& v) const {
        v = config.GetString(std::string("controller.") + name, v);
    }
};
struct ControllerToConfig {
    engine::Config& config;
    template <class T>
    void operator()(const char* name, const T& v) const {
        config.Set(std::string("controller.") + name, v);
    }
};

}  // namespace

std::filesystem::path PlayerSettings::PathIn(const std::filesystem::path& dataFolder) {
    return dataFolder / kFileName;
}

void PlayerSettings::Clamp() {
    const PlayerSettings d;
    look.sensitivity =
        ClampOr(look.sensitivity, kMinSensitivity, kMaxSensitivity, d.look.sensitivity);
    audio.musicVolume = ClampOr(audio.musicVolume, 0.0f, 1.0f, d.audio.musicVolume);
    audio.effectsVolume = ClampOr(audio.effectsVolume, 0.0f, 1.0f, d.audio.effectsVolume);
    controller.lookSpeed =
        ClampOr(controller.lookSpeed, kMinPadLookSpeed, kMaxPadLookSpeed, d.controller.lookSpeed);
    controller.deadZone =
        ClampOr(controller.deadZone, 0.0f, kMaxPadDeadZone, d.controller.deadZone);
    if (hud.touchControls != kTouchAlways && hud.touchControls != kTouchNever)
        hud.touchControls = kTouchAuto;
    // In the list's spelling whatever the case; a name it does not hold is Auto.
    std::string quality = kQualities[0];
    for (const char* q : kQualities)
        if (std::equal(render.quality.begin(), render.quality.end(), q, q + std::strlen(q),
                       [](char a, char b) { return std::tolower(a) == std::tolower(b); }))
            quality = q;
    render.quality = quality;
}

engine::Result<PlayerSettings> PlayerSettings::Load(const std::filesystem::path& path,
                                                    const PlayerSettings& defaults) {
    auto text = engine::AtomicFile::ReadText(path, kMaxFileBytes);
    if (!text) return engine::Error("settings file \"" + path.string() + "\": " + text.error());
    PlayerSettings loaded = defaults;
    if (auto read = engine::ObjectJson::Overwrite(loaded, text.value()); !read)
        return engine::Error("settings file \"" + path.string() + "\": " + read.error() +
                             "; fix or delete it to start from the defaults");
    loaded.Clamp();
    return loaded;
}

namespace {

engine::Result<void> WriteSettingsFile(const std::filesystem::path& path, const std::string& text) {
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    if (ec)
        return engine::Error("cannot create the data folder \"" + path.parent_path().string() +
                             "\": " + ec.message() + "; check --data-dir");
    return engine::AtomicFile::Write(path, text);
}

// The one thread settings files are written on, in the order asked. At the end of the
// run it finishes what it was given before it goes.
struct SettingsWriter {
    engine::WorkerThread thread{"settings"};

    // A write that fails at the end of the run logs from this thread while the run's
    // statics go: the log is made before the writer, so it is there until the writer
    // is gone (a log first made that late crashed the exit).
    SettingsWriter() {
        (void)engine::Log::Enabled(engine::Log::Channel::Error, engine::Log::Level::Error);
    }
    ~SettingsWriter() { Finish(); }
    void Finish() {
        auto done = std::make_shared<std::promise<void>>();
        std::future<void> finished = done->get_future();
        thread.Post([done](std::stop_token) { done->set_value(); });
        finished.wait();
    }
};

SettingsWriter& Writer() {
    static SettingsWriter writer;
    return writer;
}

}  // namespace

engine::Result<void> PlayerSettings::Save(const std::filesystem::path& path) const {
    if (!KeptFile().empty() && path == KeptFile())
        return engine::Error("\"" + path.string() +
                             "\" could not be read at start-up, so it is kept as it is; mend or "
                             "delete it and the next run saves again");
    return WriteSettingsFile(path, engine::ObjectJson::Write(*this));
}

void PlayerSettings::SaveSoon(const std::filesystem::path& path, std::string what,
                              engine::Log::Channel channel, engine::Log::Level level) const {
    if (!KeptFile().empty() && path == KeptFile()) {
        // Refused at once, by the same rule as Save.
        if (auto refused = Save(path); !refused)
            engine::Log::Write(channel, level, "{}: {}", what, refused.error());
        return;
    }
    Writer().thread.Post([path, text = engine::ObjectJson::Write(*this), what = std::move(what),
                          channel, level](std::stop_token) {
        if (auto written = WriteSettingsFile(path, text); !written)
            engine::Log::Write(channel, level, "{}: {}", what, written.error());
    });
}

void PlayerSettings::FinishSaves() {
    Writer().Finish();
}

PlayerSettings PlayerSettings::FromConfig(const engine::Config& config) {
    PlayerSettings s;
    s.look.sensitivity = config.GetFloat("look.sensitivity", s.look.sensitivity);
    s.look.invertY = config.GetBool("look.invertY", s.look.invertY);
    s.audio.musicVolume = config.GetFloat("audio.musicVolume", s.audio.musicVolume);
    s.audio.effectsVolume = config.GetFloat("audio.effectsVolume", s.audio.effectsVolume);
    s.window.fullscreen = config.GetBool("window.fullscreen", s.window.fullscreen);
    s.render.quality = config.GetString("render.quality", s.render.quality);
    s.actionCamera.enabled = config.GetBool("actionCamera.enabled", s.actionCamera.enabled);
    s.actionCamera.howToShown =
        config.GetBool("actionCamera.howToShown", s.actionCamera.howToShown);
    s.hud.showAmmo = config.GetBool("hud.showAmmo", s.hud.showAmmo);
    s.hud.showMagnification = config.GetBool("hud.showMagnification", s.hud.showMagnification);
    s.hud.showWind = config.GetBool("hud.showWind", s.hud.showWind);
    s.hud.showRange = config.GetBool("hud.showRange", s.hud.showRange);
    ControllerFromConfig reader{config};
    s.controller.Fields(reader);
    s.hud.touchControls = config.GetString("hud.touchControls", s.hud.touchControls);
    s.Clamp();
    return s;
}

void PlayerSettings::ApplyTo(engine::Config& config) const {
    config.Set("look.sensitivity", look.sensitivity);
    config.Set("look.invertY", look.invertY);
    config.Set("audio.musicVolume", audio.musicVolume);
    config.Set("audio.effectsVolume", audio.effectsVolume);
    config.Set("window.fullscreen", window.fullscreen);
    config.Set("render.quality", render.quality);
    config.Set("actionCamera.enabled", actionCamera.enabled);
    config.Set("actionCamera.howToShown", actionCamera.howToShown);
    config.Set("hud.showAmmo", hud.showAmmo);
    config.Set("hud.showMagnification", hud.showMagnification);
    config.Set("hud.showWind", hud.showWind);
    config.Set("hud.showRange", hud.showRange);
    config.Set("hud.touchControls", hud.touchControls);
    ControllerToConfig writer{config};
    Controller copy = controller;
    copy.Fields(writer);
}

void PlayerSettings::LayOver(engine::Config& config, const std::filesystem::path& dataFolder) {
    // Without a saved file (or with a damaged one) the components read these straight
    // from the run's settings: a look sensitivity of -3 there would turn the view
    // backwards, one of 1000 would spin it.
    HoldInRange(config);
    const std::filesystem::path path = PathIn(dataFolder);
    KeptFile().clear();
    // A leftover of a save that was killed before its rename.
    engine::AtomicFile::RemoveStaleTemporariesOf(path);
    std::error_code ec;
    const bool exists = std::filesystem::exists(path, ec);
    if (ec) {
        // A link loop or a folder we may not enter: there may be settings behind it.
        KeptFile() = path;
        // A data folder that takes no files at all is said once at start-up, by the
        // persister.
        if (!engine::Platform::CheckDataFolder(dataFolder).empty()) return;
        engine::Log::Warn("PlayerSettings: cannot look for the settings file \"{}\": {}; using "
                          "the defaults, and the file is not saved over this run",
                          path.string(), ec.message());
        return;
    }
    if (!exists) return;  // first run: nothing saved yet
    auto loaded = Load(path, FromConfig(config));
    if (!loaded) {
        KeptFile() = path;
        engine::Log::Error("PlayerSettings: {}; it is not saved over this run", loaded.error());
        return;
    }
    loaded.value().ApplyTo(config);
}

std::filesystem::path& PlayerSettings::KeptFile() {
    static std::filesystem::path kept;
    return kept;
}

engine::Event<>& PlayerSettings::Changed() {
    static engine::Event<> changed;
    return changed;
}
