// Window: the one SDL window with its OpenGL 3.3 core context (through libepoxy).
// Open it once; the renderer draws into it and the window subsystem feeds its
// events to the engine.
#pragma once

#include <memory>
#include <string>

#include "engine/base/Result.h"
#include "engine/core/Screen.h"

namespace engine {

struct WindowDef {
    std::string title = "Ridgeline";
    int width = 1280;  // pixels
    int height = 720;
    bool fullscreen = false;
    bool resizable = true;
    bool vsync = true;
    // The size above is only the game's default (no setting or option chose it): on a
    // display without room for it the window fills the display's usable area instead
    // (WindowPlacement).
    bool fitDisplay = false;
};

class Window {
public:
    // Fails with one line when there is no display (suggesting --headless) or the
    // driver offers no OpenGL 3.3 core context.
    static Result<std::unique_ptr<Window>> Open(const WindowDef& def);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    void SwapBuffers();
    // Size of the drawable surface in pixels.
    void DrawableSize(int& width, int& height) const;
    void SetFullscreen(bool on);
    bool fullscreen() const { return fullscreen_; }
    void SetVsync(bool on);
    bool vsync() const { return vsync_; }
    // Applies the game's cursor wish (relative mouse while locked), on change only.
    void ApplyCursor(CursorLockMode mode, bool visible);
    uint32_t id() const;
    // The display's refresh interval in milliseconds (1000 / 60 when the display
    // does not say).
    double refreshIntervalMs() const;
    void* handle() const { return window_; }

private:
    Window() = default;
    void* window_ = nullptr;   // SDL_Window
    void* context_ = nullptr;  // SDL_GLContext
    bool fullscreen_ = false;
    bool vsync_ = true;
    CursorLockMode appliedLock_ = CursorLockMode::None;
    bool appliedVisible_ = true;
};

}  // namespace engine
