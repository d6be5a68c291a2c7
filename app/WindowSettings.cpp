/*
 * Fills the window settings from a loaded config. Integers pass one range check, and a value that
 * fails it falls back to the struct's own default, as a missing key does.
 */
#include "app/WindowSettings.h"

#include "engine/util/Config.h"
#include "engine/util/Log.h"

namespace ridgeline {

namespace {

// Both ends are allowed: for a width, 64 is kept while 63 is logged and gives 1280.
int Bounded(const engine::Config& config, const char* key, int fallback, int lowest, int highest) {
    const int value = config.GetInt(key, fallback);
    if (value >= lowest && value <= highest) return value;
    engine::Log::Error("config '{}': '{}' is {}, outside {} to {}; using {}", config.SourceOf(key),
                       key, value, lowest, highest, fallback);
    return fallback;
}

}  // namespace

WindowSettings WindowSettings::From(const engine::Config& config) {
    WindowSettings s;
    s.width = Bounded(config, "window.width", s.width, kMinSide, kMaxSide);
    s.height = Bounded(config, "window.height", s.height, kMinSide, kMaxSide);
    s.fullscreen = config.GetBool("window.fullscreen", s.fullscreen);
    s.vsync = config.GetBool("window.vsync", s.vsync);
    s.targetFrameRate = Bounded(config, "targetFrameRate", s.targetFrameRate, -1, kMaxFrameRate);
    return s;
}

}  // namespace ridgeline
