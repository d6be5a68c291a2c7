// Screen: size of the drawing surface in pixels, kept up to date by the window
// (or set once for headless runs), and the cursor lock the game asks for.
#pragma once

namespace engine {

enum class CursorLockMode { None, Locked, Confined };

class Screen {
public:
    static int width() { return width_; }
    static int height() { return height_; }
    static float dpi() { return dpi_; }
    static bool fullScreen() { return fullScreen_; }
    // Called by the window when its size changes, and by headless set-up.
    static void SetSize(int width, int height) {
        width_ = width > 0 ? width : 1;
        height_ = height > 0 ? height : 1;
    }
    static void SetDpi(float dpi) { dpi_ = dpi; }
    static void SetFullScreen(bool on) { fullScreen_ = on; }

    // The game's wish; the window applies it (relative mouse mode, hidden cursor).
    static CursorLockMode lockState() { return lockState_; }
    static void SetLockState(CursorLockMode mode) { lockState_ = mode; }
    static bool cursorVisible() { return cursorVisible_; }
    static void SetCursorVisible(bool visible) { cursorVisible_ = visible; }

private:
    static inline int width_ = 1280;
    static inline int height_ = 720;
    static inline float dpi_ = 96.0f;
    static inline bool fullScreen_ = false;
    static inline CursorLockMode lockState_ = CursorLockMode::None;
    static inline bool cursorVisible_ = true;
};

}  // namespace engine
