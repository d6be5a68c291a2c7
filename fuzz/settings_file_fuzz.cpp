// Feeds arbitrary text to the settings file reader, laid over the game's own
// built-in settings, then reads every agreed key and the window values as the
// app does. Nothing may crash, hang or leak; a refused file must leave the
// built-ins exactly, and the window values must stay inside their limits.

#include "app/WindowSettings.h"
#include "engine/util/Config.h"
#include "engine/util/Log.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

const nlohmann::json& BuiltIns() {
    static const nlohmann::json values = {
        {"window", {{"width", 1280}, {"height", 720}, {"fullscreen", false}, {"vsync", true}}},
        {"targetFrameRate", -1},
        {"hud", {{"showAmmo", true}, {"showWind", true}}},
        {"audio", {{"musicVolume", 1.0}, {"effectsVolume", 1.0}}}};
    return values;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SetLevel(engine::Log::Level::Off);  // a line per input is all noise
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    engine::Config config(BuiltIns());
    const bool used = config.LoadText(text, "fuzz.json");
    if (!used && config.Values() != BuiltIns()) std::abort();

    for (const char* key :
         {"hud.showAmmo", "hud.showMagnification", "hud.showWind", "hud.showRange",
          "actionCamera.enabled", "look.invertY", "window.fullscreen"})
        (void)config.GetBool(key, true);
    for (const char* key : {"look.sensitivity", "audio.musicVolume", "audio.effectsVolume"})
        (void)config.GetFloat(key, 1.0f);
    (void)config.GetString("store.url", "");
    (void)config.GetInt64("window.0.1", 0);

    const ridgeline::WindowSettings s = ridgeline::WindowSettings::From(config);
    using W = ridgeline::WindowSettings;
    if (s.width < W::kMinSide || s.width > W::kMaxSide || s.height < W::kMinSide ||
        s.height > W::kMaxSide || s.targetFrameRate < -1 || s.targetFrameRate > W::kMaxFrameRate)
        std::abort();
    return 0;
}
