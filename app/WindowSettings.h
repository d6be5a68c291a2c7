// WindowSettings: the window and frame-rate values a settings file may set, held
// to the same limits as the command line's, so a file cannot open a -100 × -1
// window or ask for a frame rate no display has.
#pragma once

namespace engine {
class Config;
}

namespace ridgeline {

struct WindowSettings {
    // The command line's limits for --width and --height.
    static constexpr int kMinSide = 64;
    static constexpr int kMaxSide = 16384;
    // -1 (or 0) runs unpaced; otherwise frames per second up to this.
    static constexpr int kMaxFrameRate = 1000;

    int width = 1280;
    int height = 720;
    bool fullscreen = false;
    bool vsync = true;
    int targetFrameRate = -1;

    // Reads "window.width", "window.height", "window.fullscreen", "window.vsync" and
    // "targetFrameRate". A value outside its limits costs one error line naming the
    // settings file, the key and the limits, and the built-in value is used.
    static WindowSettings From(const engine::Config& config);
};

}  // namespace ridgeline
