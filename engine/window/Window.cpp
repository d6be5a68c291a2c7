/*
 * Opens the SDL window with its OpenGL context and wraps the calls made on them afterwards. Open
 * works in a fixed order: find a display, start SDL video, set the context attributes, place and
 * create the window, create the context. A step that fails undoes the earlier ones and returns an
 * error. Once both handles sit in a Window, its destructor does the cleanup. Screen is told the
 * drawable size and the full-screen state.
 */
#include "engine/window/Window.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <cstdlib>
#include <string>

#include "engine/util/Log.h"
#include "engine/window/WindowPlacement.h"

namespace engine {

Result<std::unique_ptr<Window>> Window::Open(const WindowDef& def) {
    // Without a display SDL would quietly fall back to an off-screen driver; a
    // player (or a script) is better told at once.
    const char* forced = std::getenv("SDL_VIDEODRIVER");
    // A variable set to an empty string counts as absent, hence the look at its first character.
    const bool hasDisplay = (std::getenv("DISPLAY") && *std::getenv("DISPLAY")) ||
                            (std::getenv("WAYLAND_DISPLAY") && *std::getenv("WAYLAND_DISPLAY"));
    if (!hasDisplay && !(forced && *forced))
        return Error("no display to open a window on (DISPLAY is not set); run with --headless");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        return Error(std::string("no display to open a window on (") + SDL_GetError() +
                     "); run with --headless");
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    // An off-screen driver passes only when SDL_VIDEODRIVER names exactly that one. SDL video is
    // already running here, so a refusal has to stop it again.
    if ((driver == "offscreen" || driver == "dummy") && !(forced && driver == forced)) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return Error("no display to open a window on (only the " + driver +
                     " video driver is available); run with --headless");
    }
    // SDL uses these attributes while creating the window and the context, so they must be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);

    SDL_Rect bounds{};
    WindowPlacement::Area usable;
    // Only display 0 is asked; if the query fails, For gets a null pointer and keeps the size in
    // `def`.
    const bool known = SDL_GetDisplayUsableBounds(0, &bounds) == 0;
    if (known) usable = {bounds.x, bounds.y, bounds.w, bounds.h};
    const WindowPlacement place = WindowPlacement::For(def, known ? &usable : nullptr);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN;
    if (def.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (def.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    if (place.maximised) flags |= SDL_WINDOW_MAXIMIZED;
    SDL_Window* sdlWindow = SDL_CreateWindow(
        def.title.c_str(), place.centred ? int(SDL_WINDOWPOS_CENTERED) : place.x,
        place.centred ? int(SDL_WINDOWPOS_CENTERED) : place.y, place.width, place.height, flags);
    if (!sdlWindow) {
        // The text is copied first, because the cleanup calls may replace SDL's error.
        std::string why = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return Error("cannot open a window (" + why + "); run with --headless");
    }
    SDL_GLContext ctx = SDL_GL_CreateContext(sdlWindow);
    if (!ctx) {
        std::string why = SDL_GetError();
        SDL_DestroyWindow(sdlWindow);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return Error("no OpenGL 3.3 core context (" + why +
                     "); install the Mesa drivers (libgl1-mesa-dri) or run with --headless");
    }
    // The private constructor rules out make_unique. Once the handles are stored below, ~Window
    // releases them.
    std::unique_ptr<Window> w(new Window());
    w->window_ = sdlWindow;
    w->context_ = ctx;
    w->fullscreen_ = def.fullscreen;
    // The swap interval and glGetString both work on the current context, so this comes before
    // them.
    SDL_GL_MakeCurrent(sdlWindow, ctx);
    w->SetVsync(def.vsync);
    Log::Info("window: {} x {}, OpenGL {} ({})", place.width, place.height,
              reinterpret_cast<const char*>(glGetString(GL_VERSION)),
              reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    // A full-screen or maximised window need not have the size in `place`, so SDL is asked for the
    // real one.
    int dw = 0, dh = 0;
    w->DrawableSize(dw, dh);
    Screen::SetSize(dw, dh);
    Screen::SetFullScreen(def.fullscreen);
    return w;
}

Window::~Window() {
    // The context goes before its window; the last call pairs with SDL_InitSubSystem in Open.
    if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    if (window_) SDL_DestroyWindow(static_cast<SDL_Window*>(window_));
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void Window::SwapBuffers() {
    SDL_GL_SwapWindow(static_cast<SDL_Window*>(window_));
}

void Window::DrawableSize(int& width, int& height) const {
    SDL_GL_GetDrawableSize(static_cast<SDL_Window*>(window_), &width, &height);
}

double Window::refreshIntervalMs() const {
    SDL_DisplayMode mode{};
    // A rate of 0 means unknown and must not reach the division; 144 Hz gives about 6.94 ms.
    if (window_ && SDL_GetWindowDisplayMode(static_cast<SDL_Window*>(window_), &mode) == 0 &&
        mode.refresh_rate > 0)
        return 1000.0 / mode.refresh_rate;
    return 1000.0 / 60.0;
}

uint32_t Window::id() const {
    return SDL_GetWindowID(static_cast<SDL_Window*>(window_));
}

void Window::SetFullscreen(bool on) {
    if (SDL_SetWindowFullscreen(static_cast<SDL_Window*>(window_),
                                on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        // fullscreen_ and Screen keep their old state on failure, so fullscreen() still tells the
        // truth afterwards.
        Log::Warn("window: cannot switch full screen {} ({})", on ? "on" : "off", SDL_GetError());
        return;
    }
    fullscreen_ = on;
    Screen::SetFullScreen(on);
}

void Window::SetVsync(bool on) {
    // Adaptive vsync first (late frames tear instead of waiting a whole refresh).
    if (on && SDL_GL_SetSwapInterval(-1) != 0 && SDL_GL_SetSwapInterval(1) != 0)
        Log::Warn("window: vsync unavailable ({})", SDL_GetError());
    if (!on) SDL_GL_SetSwapInterval(0);
    // Holds the wish, even when the driver refused both intervals.
    vsync_ = on;
}

void Window::ApplyCursor(CursorLockMode mode, bool visible) {
    if (mode != appliedLock_) {
        SDL_Window* w = static_cast<SDL_Window*>(window_);
        // Both calls run on each change so that the mode being left is switched off: Locked to
        // Confined ends relative mode, then starts the grab.
        SDL_SetRelativeMouseMode(mode == CursorLockMode::Locked ? SDL_TRUE : SDL_FALSE);
        SDL_SetWindowGrab(w, mode == CursorLockMode::Confined ? SDL_TRUE : SDL_FALSE);
        appliedLock_ = mode;
    }
    if (visible != appliedVisible_) {
        SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
        appliedVisible_ = visible;
    }
}

}  // namespace engine
