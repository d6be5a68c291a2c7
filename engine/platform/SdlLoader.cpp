/*
 * Opens SDL2 at run time and defines the SDL functions the engine calls as forwards into it, so
 * the program can start without the library. The first forward called, or the first question about
 * availability, triggers the one load attempt, and its outcome is shared by everything here. Each
 * forward then looks up its own target on its first call and keeps the pointer. Without a target
 * it returns a fixed fallback value, which callers handle like an ordinary SDL failure.
 */
#include "engine/platform/SdlLoader.h"

#include <SDL.h>
#include <dlfcn.h>

#include <string>

namespace engine {
namespace {

// Either `handle` is set and `failure` is empty, or `handle` is null and `failure` holds the
// reason.
struct Library {
    void* handle = nullptr;
    std::string failure;
};

// The static local is initialised once even when several threads arrive together. A failed load is
// kept as well, so installing the library takes effect only after a restart.
const Library& Opened() {
    // RTLD_NOW resolves the library's function references while loading, so an unresolved one
    // shows up here and not in the middle of a later call. RTLD_LOCAL keeps SDL's names out of the
    // global scope, where the forwards below use the same names.
    static const Library lib = [] {
        Library l;
        // Never closed: SDL's own threads (audio, events) may run until the exit.
        l.handle = dlopen("libSDL2-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
        if (!l.handle) {
            // Reading dlerror also clears it, so it is called once and the pointer kept; it may be
            // null.
            const char* why = dlerror();
            l.failure = std::string("libSDL2 cannot be loaded (") +
                        (why ? why : "no reason given") + "); install libsdl2-2.0-0";
        }
        return l;
    }();
    return lib;
}

// F is the pointer type of the wanted function. The result is null when the library did not load
// or lacks the name. Searching through the handle finds SDL's own function and not the forward of
// the same name, which would otherwise call itself.
template <class F>
F Bound(const char* name) {
    const Library& lib = Opened();
    return lib.handle ? reinterpret_cast<F>(dlsym(lib.handle, name)) : nullptr;
}

}  // namespace

bool SdlLoader::Available() {
    return Opened().handle != nullptr;
}

// Empty after a successful load. The text belongs to the static library record, so callers must
// not free it.
const char* SdlLoader::Failure() {
    return Opened().failure.c_str();
}

}  // namespace engine

// Each of SDL's functions the engine calls, with the type its header declares (the
// compiler holds the two to each other), forwarding to the opened library. Without
// it a call fails the way SDL reports a failure: -1, null, 0 or nothing, and
// SDL_GetError says why the library is missing.
#define RIDGELINE_SDL_FORWARD(Ret, Name, Params, Args, Fallback)                                   \
    extern "C" Ret SDLCALL Name Params {                                                           \
        static const auto real = ::engine::Bound<decltype(&Name)>(#Name);                          \
        if (!real) return Fallback;                                                                \
        return real Args;                                                                          \
    }

// Written out by hand because its fallback is the load failure text, computed at the call, and not
// a constant. A caller that sees SDL_InitSubSystem return -1 can therefore print the reason in the
// usual way.
extern "C" const char* SDLCALL SDL_GetError(void) {
    static const auto real = ::engine::Bound<decltype(&SDL_GetError)>("SDL_GetError");
    return real ? real() : ::engine::SdlLoader::Failure();
}

// Params and Args are parenthesised lists, so their commas stay inside one macro argument. A void
// function passes void() as its fallback, which makes the macro's return valid there too.
// Fallbacks follow what each caller tests: SDL_PollEvent gives 0, as for an empty queue, so an
// event loop ends at once, and the functions that create something give null.
RIDGELINE_SDL_FORWARD(int, SDL_InitSubSystem, (Uint32 flags), (flags), -1)
RIDGELINE_SDL_FORWARD(void, SDL_QuitSubSystem, (Uint32 flags), (flags), void())
RIDGELINE_SDL_FORWARD(void, SDL_free, (void* mem), (mem), void())
RIDGELINE_SDL_FORWARD(const char*, SDL_GetPlatform, (void), (), "")
RIDGELINE_SDL_FORWARD(int, SDL_GetSystemRAM, (void), (), 0)
RIDGELINE_SDL_FORWARD(char*, SDL_GetPrefPath, (const char* org, const char* app), (org, app),
                      nullptr)
RIDGELINE_SDL_FORWARD(const char*, SDL_GetCurrentVideoDriver, (void), (), nullptr)
RIDGELINE_SDL_FORWARD(int, SDL_GetDisplayUsableBounds, (int display, SDL_Rect* rect),
                      (display, rect), -1)
RIDGELINE_SDL_FORWARD(SDL_Window*, SDL_CreateWindow,
                      (const char* title, int x, int y, int w, int h, Uint32 flags),
                      (title, x, y, w, h, flags), nullptr)
RIDGELINE_SDL_FORWARD(void, SDL_DestroyWindow, (SDL_Window * window), (window), void())
RIDGELINE_SDL_FORWARD(Uint32, SDL_GetWindowID, (SDL_Window * window), (window), 0)
RIDGELINE_SDL_FORWARD(void, SDL_GetWindowSize, (SDL_Window * window, int* w, int* h),
                      (window, w, h), void())
RIDGELINE_SDL_FORWARD(int, SDL_GetWindowDisplayMode, (SDL_Window * window, SDL_DisplayMode* mode),
                      (window, mode), -1)
RIDGELINE_SDL_FORWARD(int, SDL_SetWindowFullscreen, (SDL_Window * window, Uint32 flags),
                      (window, flags), -1)
RIDGELINE_SDL_FORWARD(void, SDL_SetWindowGrab, (SDL_Window * window, SDL_bool grabbed),
                      (window, grabbed), void())
RIDGELINE_SDL_FORWARD(int, SDL_SetRelativeMouseMode, (SDL_bool enabled), (enabled), -1)
RIDGELINE_SDL_FORWARD(int, SDL_ShowCursor, (int toggle), (toggle), -1)
RIDGELINE_SDL_FORWARD(int, SDL_GL_SetAttribute, (SDL_GLattr attr, int value), (attr, value), -1)
RIDGELINE_SDL_FORWARD(SDL_GLContext, SDL_GL_CreateContext, (SDL_Window * window), (window), nullptr)
RIDGELINE_SDL_FORWARD(int, SDL_GL_MakeCurrent, (SDL_Window * window, SDL_GLContext context),
                      (window, context), -1)
RIDGELINE_SDL_FORWARD(void, SDL_GL_DeleteContext, (SDL_GLContext context), (context), void())
RIDGELINE_SDL_FORWARD(void, SDL_GL_SwapWindow, (SDL_Window * window), (window), void())
RIDGELINE_SDL_FORWARD(void, SDL_GL_GetDrawableSize, (SDL_Window * window, int* w, int* h),
                      (window, w, h), void())
RIDGELINE_SDL_FORWARD(int, SDL_GL_SetSwapInterval, (int interval), (interval), -1)
RIDGELINE_SDL_FORWARD(int, SDL_PollEvent, (SDL_Event * event), (event), 0)
RIDGELINE_SDL_FORWARD(const char*, SDL_GetKeyName, (SDL_Keycode key), (key), "")
RIDGELINE_SDL_FORWARD(SDL_GameController*, SDL_GameControllerOpen, (int index), (index), nullptr)
RIDGELINE_SDL_FORWARD(void, SDL_GameControllerClose, (SDL_GameController * pad), (pad), void())
RIDGELINE_SDL_FORWARD(const char*, SDL_GameControllerName, (SDL_GameController * pad), (pad),
                      nullptr)
RIDGELINE_SDL_FORWARD(SDL_Joystick*, SDL_GameControllerGetJoystick, (SDL_GameController * pad),
                      (pad), nullptr)
RIDGELINE_SDL_FORWARD(SDL_JoystickID, SDL_JoystickInstanceID, (SDL_Joystick * joystick), (joystick),
                      -1)
RIDGELINE_SDL_FORWARD(int, SDL_GameControllerRumble,
                      (SDL_GameController * pad, Uint16 low, Uint16 high, Uint32 ms),
                      (pad, low, high, ms), -1)
