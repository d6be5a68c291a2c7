// What the window keeps in step with the game, in a real window: the cursor while a
// modal layer (a full-screen ad, a consent form) holds the player's input (freed and
// shown for it, locked again when it goes), and the "window.fullscreen" setting when
// the player presses F11. Prints each finding; exit 1 on a failure.
#include <SDL.h>

#include <cstdio>

#define VISUAL_ENGINE_DECODER
#include "Screenshot.h"
#include "WindowRenderer.h"

#include "engine/core/Engine.h"
#include "engine/core/Screen.h"
#include "engine/input/InputSubsystem.h"
#include "engine/util/Config.h"
#include "engine/window/WindowSubsystem.h"

namespace {

void Frames(engine::Engine& eng, int n) {
    for (int i = 0; i < n; ++i) eng.Frame(1.0 / 60.0);
}

bool Relative() {
    return SDL_GetRelativeMouseMode() == SDL_TRUE;
}

bool Shown() {
    return SDL_ShowCursor(SDL_QUERY) == SDL_ENABLE;
}

void PressF11() {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.state = SDL_PRESSED;
    e.key.keysym.sym = SDLK_F11;
    e.key.keysym.scancode = SDL_SCANCODE_F11;
    SDL_PushEvent(&e);
    e.type = SDL_KEYUP;
    e.key.state = SDL_RELEASED;
    SDL_PushEvent(&e);
}

void CheckCursor(engine::Engine& eng, visual::Findings& findings) {
    // As the hunt does while the player aims.
    engine::Screen::SetLockState(engine::CursorLockMode::Locked);
    engine::Screen::SetCursorVisible(false);
    Frames(eng, 2);
    findings.Check(Relative() && !Shown(), "the game's lock holds the cursor (relative mode)",
                   Relative());

    engine::InputSubsystem& input = eng.Get<engine::InputSubsystem>();
    input.SetCaptured(true);
    Frames(eng, 2);
    findings.Check(!Relative(), "a modal layer frees the cursor (relative mode)", Relative());
    findings.Check(Shown(), "and shows it (cursor shown)", Shown());
    findings.Check(engine::Screen::lockState() == engine::CursorLockMode::Locked,
                   "the game's own wish is kept (locked)", 1.0);

    input.SetCaptured(false);
    Frames(eng, 2);
    findings.Check(Relative() && !Shown(), "the lock comes back with the game's input", Relative());
    engine::Screen::SetLockState(engine::CursorLockMode::None);
    engine::Screen::SetCursorVisible(true);
    Frames(eng, 1);
}

void CheckFullscreenKey(engine::Engine& eng, visual::Findings& findings) {
    engine::Window& window = eng.Find<engine::WindowSubsystem>()->window();
    const bool before = window.fullscreen();
    PressF11();
    Frames(eng, 2);
    const bool after = window.fullscreen();
    findings.Check(after != before, "F11 switches full screen (now full screen)", after);
    findings.Check(eng.config().GetBool("window.fullscreen", before) == after,
                   "and the setting says so (window.fullscreen)",
                   eng.config().GetBool("window.fullscreen", before));
    Frames(eng, 2);
    findings.Check(window.fullscreen() == after, "the setting it wrote does not switch it back",
                   window.fullscreen());
    PressF11();
    Frames(eng, 2);
    findings.Check(!eng.config().GetBool("window.fullscreen", true) && !window.fullscreen(),
                   "F11 again: windowed, and the setting follows", window.fullscreen());
}

}  // namespace

int main() {
    engine::Engine eng;
    if (!visual::OpenWindowRenderer(eng, 320, 180, "window_state_check")) return 1;
    visual::Findings findings;
    CheckCursor(eng, findings);
    CheckFullscreenKey(eng, findings);
    return findings.ExitStatus();
}
