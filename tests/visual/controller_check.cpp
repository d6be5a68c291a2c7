// The game played with a controller, in a real window: SDL's virtual joystick (a real
// SDL device of the game-controller kind) is plugged in and the player's pad walks the
// menu with the d-pad and A/B (a visible frame on the focused button) to the start of
// level 1. There the right stick turns the view (less through the scope), the left
// trigger zooms, the right trigger fires and the pad shakes with the shot; pulled out,
// the pad is gone from the input. Prints each finding; exit 1 on a failure.
#include <SDL.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <unistd.h>

#define VISUAL_ENGINE_DECODER
#include "Screenshot.h"
#include "WindowRenderer.h"

#include "content/Scenes.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/render/RenderSubsystem.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UISystem.h"
#include "game/level/UIEvents.h"
#include "game/weapon/Gun.h"
#include "game/weapon/GunHanddle.h"
#include "game/weapon/look/FPSController.h"

namespace {

namespace fs = std::filesystem;

int rumbles = 0;

int OnRumble(void*, Uint16 low, Uint16 high) {
    if (low > 0 || high > 0) ++rumbles;
    return 0;
}

// The virtual pad, as a player's controller: every button and axis of the common layout.
class VirtualPad {
public:
    bool Plug() {
        SDL_VirtualJoystickDesc desc;
        SDL_zero(desc);
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        desc.name = "test pad";
        desc.Rumble = OnRumble;
        const int index = SDL_JoystickAttachVirtualEx(&desc);
        if (index < 0) return Fail("attach");
        stick_ = SDL_JoystickOpen(index);
        instance_ = SDL_JoystickInstanceID(stick_);
        return stick_ != nullptr || Fail("open");
    }
    void Unplug() {
        SDL_JoystickClose(stick_);
        stick_ = nullptr;
        for (int i = 0; i < SDL_NumJoysticks(); ++i)
            if (SDL_JoystickGetDeviceInstanceID(i) == instance_) SDL_JoystickDetachVirtual(i);
    }
    // -1..1 for the sticks (SDL's y is down), 0..1 for the triggers.
    void Axis(SDL_GameControllerAxis axis, float value) {
        SDL_JoystickSetVirtualAxis(stick_, axis, static_cast<Sint16>(value * 32767.0f));
    }
    void Button(SDL_GameControllerButton button, bool down) {
        SDL_JoystickSetVirtualButton(stick_, button, down ? 1 : 0);
    }

private:
    static bool Fail(const char* what) {
        std::fprintf(stderr, "controller_check: cannot %s the virtual pad: %s\n", what,
                     SDL_GetError());
        return false;
    }
    SDL_Joystick* stick_ = nullptr;
    SDL_JoystickID instance_ = -1;
};

void Frames(engine::Engine& eng, int n) {
    for (int i = 0; i < n; ++i) eng.Frame(1.0 / 60.0);
}

// Degrees the view turns in `frames` frames of the right stick pushed fully right.
float TurnFor(engine::Engine& eng, VirtualPad& pad, FPSController& look, int frames) {
    const float before = look.rotationTarget().x;
    pad.Axis(SDL_CONTROLLER_AXIS_RIGHTX, 1.0f);
    Frames(eng, frames);
    pad.Axis(SDL_CONTROLLER_AXIS_RIGHTX, 0.0f);
    Frames(eng, 2);
    return look.rotationTarget().x - before;
}

void Press(engine::Engine& eng, VirtualPad& pad, SDL_GameControllerButton button) {
    pad.Button(button, true);
    Frames(eng, 2);
    pad.Button(button, false);
    Frames(eng, 2);
}

std::string Focused(engine::Engine& eng) {
    const engine::Selectable* s = eng.Get<engine::UISystem>().focus().focused();
    return s ? s->gameObject().name() : "(none)";
}

void Expect(engine::Engine& eng, visual::Findings& findings, const std::string& want,
            const char* what) {
    const std::string got = Focused(eng);
    if (got != want) std::printf("     focused: %s, wanted %s\n", got.c_str(), want.c_str());
    findings.Check(got == want, what, got == want);
}

// Yellow pixels of the focus frame in a column of the screenshot (top-left rows).
int FrameColumn(const visual::Screenshot& shot, int x0, int x1, int y0, int y1) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const visual::Pixel p = shot.At(x, y);
            n += p.r > 0.85f && p.g > 0.7f && p.b < 0.4f;
        }
    return n;
}

// From the menu to level 1 with the d-pad and A/B only; true once the hunt runs.
bool WalkTheMenu(engine::Engine& eng, engine::RenderSubsystem& render, VirtualPad& pad,
                 const fs::path& folder, visual::Findings& findings) {
    eng.scenes().LoadScene(content::SceneIndex::Menu);
    eng.scenes().ProcessPendingLoads();
    Frames(eng, 20);
    findings.Check(Focused(eng) == "(none)", "no focus before the pad is used", 1);
    Press(eng, pad, SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    Expect(eng, findings, "PlayButton", "the first press shows the focus on PLAY, the first");
    const fs::path png = folder / "menu_focus.png";
    if (!visual::SaveAfterFrames(eng, render, png, "controller_check")) return false;
    visual::Screenshot shot;
    if (!shot.Load("controller_check", png.c_str())) return false;
    // PLAY spans x 470..810, y 316..404 at 1280 x 720; the frame stands 3 px outside.
    const int left = FrameColumn(shot, 460, 468, 330, 390);
    findings.Check(left > 120, "a yellow frame shows around PLAY (frame px)", left);
    const int beside = FrameColumn(shot, 340, 350, 330, 390);
    findings.Check(beside == 0, "beside it there is none (frame px)", beside);

    Press(eng, pad, SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    Expect(eng, findings, "RecordsButton", "down goes to the nearest button below");
    Press(eng, pad, SDL_CONTROLLER_BUTTON_DPAD_UP);
    Expect(eng, findings, "PlayButton", "up comes back");
    Press(eng, pad, SDL_CONTROLLER_BUTTON_DPAD_UP);
    Expect(eng, findings, "RecordsButton", "up past the top wraps to the bottom");
    Press(eng, pad, SDL_CONTROLLER_BUTTON_DPAD_UP);
    Press(eng, pad, SDL_CONTROLLER_BUTTON_A);
    Frames(eng, 10);
    Expect(eng, findings, "SelectWeaponButton", "A plays: the rifles, focus on Select");
    Press(eng, pad, SDL_CONTROLLER_BUTTON_B);
    Frames(eng, 10);
    Expect(eng, findings, "PlayButton", "B backs out to the main panel");
    Press(eng, pad, SDL_CONTROLLER_BUTTON_A);
    Frames(eng, 10);
    Press(eng, pad, SDL_CONTROLLER_BUTTON_DPAD_LEFT);
    Expect(eng, findings, "ChangeWeaponButton", "left goes to the next rifle");
    Press(eng, pad, SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
    Expect(eng, findings, "SelectWeaponButton", "right back to Select");
    Press(eng, pad, SDL_CONTROLLER_BUTTON_A);
    Frames(eng, 10);
    Expect(eng, findings, "Level1", "the level selection focuses the open level");
    Press(eng, pad, SDL_CONTROLLER_BUTTON_A);
    // The menu waits and loads in real time.
    for (int i = 0; i < 1200 && engine::FindObjectsOfType<GunHanddle>().empty(); ++i) {
        Frames(eng, 1);
        ::usleep(10000);
    }
    const bool started = !engine::FindObjectsOfType<GunHanddle>().empty();
    findings.Check(started, "A on level 1 starts the hunt", started);
    Frames(eng, 20);
    return started;
}

void CheckHunt(engine::Engine& eng, VirtualPad& pad, visual::Findings& findings) {
    auto rigs = engine::FindObjectsOfType<GunHanddle>();
    auto looks = engine::FindObjectsOfType<FPSController>();
    if (rigs.empty() || looks.empty() || !rigs.front()->CurrentGun) {
        findings.Check(false, "the hunting scene has its rig", 0);
        return;
    }
    GunHanddle& guns = *rigs.front();
    FPSController& look = *looks.front();

    pad.Axis(SDL_CONTROLLER_AXIS_RIGHTX, 0.1f);  // inside the dead zone
    Frames(eng, 20);
    const float rest = look.rotationTarget().x;
    pad.Axis(SDL_CONTROLLER_AXIS_RIGHTX, 0.0f);
    Frames(eng, 20);
    findings.Check(look.rotationTarget().x == rest, "a stick in its dead zone turns nothing",
                   look.rotationTarget().x - rest);
    const float wide = TurnFor(eng, pad, look, 30);
    findings.Check(wide > 20.0f, "the right stick turns the view (degrees in half a second)", wide);

    pad.Axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 1.0f);
    Frames(eng, 3);
    pad.Axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 0.0f);
    Frames(eng, 60);
    Gun& gun = *guns.CurrentGun;
    findings.Check(gun.Zooming, "the left trigger zooms", gun.Zooming);
    pad.Button(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, true);
    Frames(eng, 2);
    pad.Button(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, false);
    Frames(eng, 30);
    findings.Check(gun.IndexZoom > 0, "the right shoulder steps the magnification up",
                   gun.IndexZoom);
    const float zoomed = TurnFor(eng, pad, look, 30);
    findings.Check(zoomed > 0.0f && zoomed < wide * 0.6f,
                   "through the scope the same push turns less (degrees)", zoomed);

    const int ammo = gun.AmmoIn, shaken = rumbles;
    pad.Axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 1.0f);
    Frames(eng, 3);
    pad.Axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0.0f);
    Frames(eng, 3);
    findings.Check(gun.AmmoIn < ammo, "the right trigger fires (cartridges left)", gun.AmmoIn);
    findings.Check(rumbles > shaken, "the pad shakes with the shot (rumbles)", rumbles - shaken);

    // Start pauses; the pause panel holds the focus (nothing of the HUD under it), and
    // B resumes.
    Press(eng, pad, SDL_CONTROLLER_BUTTON_START);
    findings.Check(UIEvents::IsPaused(), "Start pauses", UIEvents::IsPaused());
    Expect(eng, findings, "Resume", "the focus comes up on the panel's first button");
    Press(eng, pad, SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    Expect(eng, findings, "Restart", "and moves down the panel");
    Press(eng, pad, SDL_CONTROLLER_BUTTON_DPAD_UP);
    Press(eng, pad, SDL_CONTROLLER_BUTTON_DPAD_UP);
    Expect(eng, findings, "SettingsButton", "up past the top wraps to the panel's foot");
    Press(eng, pad, SDL_CONTROLLER_BUTTON_A);
    Frames(eng, 5);
    Press(eng, pad, SDL_CONTROLLER_BUTTON_B);
    findings.Check(UIEvents::IsPaused(), "B closes the settings over the pause, still paused",
                   UIEvents::IsPaused());
    Expect(eng, findings, "Resume", "the pause panel's focus starts again");
    Press(eng, pad, SDL_CONTROLLER_BUTTON_B);
    findings.Check(!UIEvents::IsPaused(), "B resumes", !UIEvents::IsPaused());
    Frames(eng, 10);

    eng.config().Set("controller.rumble", false);
    // The bolt is worked again, and a fresh round is in the chamber.
    for (int i = 0; i < 600 && gun.AmmoIn < 1; ++i) Frames(eng, 1);
    Frames(eng, 60);
    const int quiet = rumbles, loaded = gun.AmmoIn;
    pad.Axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 1.0f);
    Frames(eng, 3);
    pad.Axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0.0f);
    Frames(eng, 3);
    findings.Check(gun.AmmoIn < loaded, "a second shot fires (cartridges left)", gun.AmmoIn);
    findings.Check(rumbles == quiet, "with rumble off it stays still (rumbles)", rumbles - quiet);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: controller_check FOLDER\n");
        return 2;
    }
    fs::create_directories(argv[1]);
    // Under a virtual X server no window manager hands the window the focus, and SDL
    // holds back a controller's events from an unfocused game.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    const fs::path data =
        fs::temp_directory_path() / ("ridgeline-controller-" + std::to_string(::getpid()));
    fs::create_directories(data);
    visual::Findings findings;
    {
        engine::Engine eng;
        eng.platform().SetDataFolder(data);
        eng.config().Set("ads.pingHost", "127.0.0.1");
        engine::RenderSubsystem* render =
            visual::OpenWindowRenderer(eng, 1280, 720, "controller_check");
        if (!render) return 1;
        content::RegisterScenes(eng.scenes());
        VirtualPad pad;
        if (!pad.Plug()) return 1;
        Frames(eng, 2);
        findings.Check(engine::Input::padsConnected() == 1, "the plugged pad is found (pads)",
                       engine::Input::padsConnected());

        if (WalkTheMenu(eng, *render, pad, argv[1], findings)) CheckHunt(eng, pad, findings);

        pad.Unplug();
        Frames(eng, 2);
        findings.Check(engine::Input::padsConnected() == 0, "pulled out, it is gone (pads)",
                       engine::Input::padsConnected());
    }
    fs::remove_all(data);
    return findings.ExitStatus();
}
