// The cursor in a real window while a modal layer (a full-screen ad, a consent form)
// holds the player's input: the game's locked cursor is freed and shown for it, so
// its buttons can be clicked, and is locked again when the layer goes. Prints each
// finding; exit 1 on a failure.
#include <SDL.h>

#include <cstdio>

#define VISUAL_ENGINE_DECODER
#include "Screenshot.h"
#include "WindowRenderer.h"

#include "engine/core/Engine.h"
#include "engine/core/Screen.h"
#include "engine/input/InputSubsystem.h"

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

}  // namespace

int main() {
    engine::Engine eng;
    if (!visual::OpenWindowRenderer(eng, 320, 180, "cursor_check")) return 1;
    visual::Findings findings;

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
    return findings.ExitStatus();
}
