/*
 * Turns SDL events into the engine's own input and state once per frame. BeginFrame first empties
 * the event queue through HandleEvent, then plays rumble and brings the drawable size, cursor and
 * full-screen setting up to date, so those steps see what the events changed. Input goes out as
 * RawInputEvent values fed to InputSubsystem, while window events set flags that UpdatePause
 * reports to the platform. Two maps carry state between events: fingers_ gives each SDL finger a
 * small touch id, and pads_ holds the open controllers by instance id.
 */
#include "engine/window/WindowSubsystem.h"

#include <SDL.h>

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Screen.h"
#include "engine/input/InputSubsystem.h"
#include "engine/util/Log.h"

namespace engine {
namespace {
// Touch ids 0.. for real fingers start above the emulated mouse touch.
constexpr int kMouseTouchId = 0;

// Returns the PadControl value as an int, or -1 for a button HandleEvent should drop.
int PadButtonOf(Uint8 sdl) {
    switch (sdl) {
        case SDL_CONTROLLER_BUTTON_A:
            return static_cast<int>(PadControl::A);
        case SDL_CONTROLLER_BUTTON_B:
            return static_cast<int>(PadControl::B);
        case SDL_CONTROLLER_BUTTON_X:
            return static_cast<int>(PadControl::X);
        case SDL_CONTROLLER_BUTTON_Y:
            return static_cast<int>(PadControl::Y);
        case SDL_CONTROLLER_BUTTON_BACK:
            return static_cast<int>(PadControl::Back);
        case SDL_CONTROLLER_BUTTON_GUIDE:
            return static_cast<int>(PadControl::Guide);
        case SDL_CONTROLLER_BUTTON_START:
            return static_cast<int>(PadControl::Start);
        case SDL_CONTROLLER_BUTTON_LEFTSTICK:
            return static_cast<int>(PadControl::LeftStick);
        case SDL_CONTROLLER_BUTTON_RIGHTSTICK:
            return static_cast<int>(PadControl::RightStick);
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
            return static_cast<int>(PadControl::LeftShoulder);
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
            return static_cast<int>(PadControl::RightShoulder);
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            return static_cast<int>(PadControl::DPadUp);
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            return static_cast<int>(PadControl::DPadDown);
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            return static_cast<int>(PadControl::DPadLeft);
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            return static_cast<int>(PadControl::DPadRight);
        default:
            return -1;  // paddles, touch pads and the like are not used
    }
}

// Works like PadButtonOf: an axis without a PadAxis counterpart gives -1, and HandleEvent feeds
// nothing for it.
int PadAxisOf(Uint8 sdl) {
    switch (sdl) {
        case SDL_CONTROLLER_AXIS_LEFTX:
            return static_cast<int>(PadAxis::LeftX);
        case SDL_CONTROLLER_AXIS_LEFTY:
            return static_cast<int>(PadAxis::LeftY);
        case SDL_CONTROLLER_AXIS_RIGHTX:
            return static_cast<int>(PadAxis::RightX);
        case SDL_CONTROLLER_AXIS_RIGHTY:
            return static_cast<int>(PadAxis::RightY);
        case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
            return static_cast<int>(PadAxis::LeftTrigger);
        case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
            return static_cast<int>(PadAxis::RightTrigger);
        default:
            return -1;
    }
}
}  // namespace

// `window` must not be null. The full-screen state is read through window_, as the parameter is
// empty after the move; this relies on window_ being declared before fullscreenSetting_ in the
// class.
WindowSubsystem::WindowSubsystem(Engine& engine, std::unique_ptr<Window> window)
    : engine_(engine), window_(std::move(window)), fullscreenSetting_(window_->fullscreen()) {
    // Controllers are a bonus: without them the game plays on with mouse and keys.
    // The plugged ones arrive as "added" events with the first frame.
    padsReady_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    if (!padsReady_)
        Log::Warn("Window: game controllers are not available ({}); play with mouse and keys",
                  SDL_GetError());
}

WindowSubsystem::~WindowSubsystem() {
    // Controllers are closed while their SDL subsystem still runs. window_ is destroyed after this
    // body, so SDL video stops last.
    for (auto& [id, pad] : pads_) SDL_GameControllerClose(static_cast<SDL_GameController*>(pad));
    pads_.clear();
    if (padsReady_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

// `deviceIndex` is SDL's position in the current device list, which can shift as devices come and
// go. The pad is therefore stored under its instance id, which stays the same while it is plugged
// in and is what the removal event carries.
void WindowSubsystem::OpenPad(int deviceIndex) {
    SDL_GameController* pad = SDL_GameControllerOpen(deviceIndex);
    if (!pad) {
        Log::Warn("Window: the controller just plugged in cannot be opened ({})", SDL_GetError());
        return;
    }
    const int32_t id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
    if (pads_.count(id)) {  // already open: SDL counts the second open, so undo it
        SDL_GameControllerClose(pad);
        return;
    }
    pads_[id] = pad;
    const char* name = SDL_GameControllerName(pad);
    Log::Info("Window: controller \"{}\" plugged in", name ? name : "unnamed");
    // Fed after the map has changed, so the count includes the new controller. ClosePad likewise
    // reports the count after its erase.
    engine_.Get<InputSubsystem>().Feed(RawInputEvent::PadsChanged(static_cast<int>(pads_.size())));
}

void WindowSubsystem::ClosePad(int32_t instanceId) {
    auto it = pads_.find(instanceId);
    // A removal can name a device that is not in the map, for instance one that OpenPad failed to
    // open; it then changes nothing and feeds no event.
    if (it == pads_.end()) return;
    SDL_GameControllerClose(static_cast<SDL_GameController*>(it->second));
    pads_.erase(it);
    Log::Info("Window: a controller was pulled out ({} left)", pads_.size());
    engine_.Get<InputSubsystem>().Feed(RawInputEvent::PadsChanged(static_cast<int>(pads_.size())));
}

// Takes the pending request from the input and plays it on each open controller, with the same
// level for both motors.
void WindowSubsystem::PlayRumble() {
    const InputSubsystem::RumbleRequest r = engine_.Get<InputSubsystem>().TakeRumble();
    if (r.strength <= 0.0f) return;
    // A strength of 1 is the top of SDL's 16-bit range, and 0.5 becomes 32767 after truncation. A
    // duration of 0.25 seconds becomes 250 ms.
    const auto level = static_cast<Uint16>(r.strength * 65535.0f);
    const auto ms = static_cast<Uint32>(r.seconds * 1000.0f);
    // A controller without motors says so; that is no fault of the game's.
    for (auto& [id, pad] : pads_)
        SDL_GameControllerRumble(static_cast<SDL_GameController*>(pad), level, level, ms);
}

void WindowSubsystem::BeginFrame() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) HandleEvent(&e);
    // Runs after the events, so a controller unplugged this frame has already left pads_.
    PlayRumble();
    int w = 0, h = 0;
    window_->DrawableSize(w, h);
    // A zero size, as a minimised window may report, is skipped and Screen keeps its last usable
    // one. SetSize is called only on a real change.
    if (w > 0 && h > 0 && (w != Screen::width() || h != Screen::height())) Screen::SetSize(w, h);
    // A modal layer over the game (a full-screen ad, a consent form) is worked with the
    // pointer: it gets a free, visible cursor whatever the game asked for, and the
    // game's own wish comes back with the game's input.
    const bool modal = engine_.Get<InputSubsystem>().captured();
    window_->ApplyCursor(modal ? CursorLockMode::None : Screen::lockState(),
                         modal || Screen::cursorVisible());
    // The revision spares the lookup on frames where the configuration did not change. With the
    // setting absent, GetBool returns the fallback, so the window stays as it is.
    if (const Config& config = engine_.config(); config.revision() != seenConfigRevision_) {
        seenConfigRevision_ = config.revision();
        // Only a change of the setting moves the window (F11 writes the setting too).
        const bool wanted = config.GetBool("window.fullscreen", fullscreenSetting_);
        if (wanted != fullscreenSetting_) {
            // Recorded whether or not the switch succeeds, so a refused switch is not tried again
            // every frame.
            fullscreenSetting_ = wanted;
            window_->SetFullscreen(wanted);
        }
    }
}

// Called after each change of minimized_, hidden_ or focused_. Both states are reported each time,
// even if only one of them changed.
void WindowSubsystem::UpdatePause() {
    // Only a window out of sight is an app in the background; a window behind another
    // one has lost the focus, which is a different report.
    engine_.platform().NotifyPause(minimized_ || hidden_);
    engine_.platform().NotifyFocus(focused_);
}

// Returns the touch id of a finger, or -1 for an unknown one when `allocate` is false. A new
// finger gets the lowest free id from 1 up, so ids stay small and are reused after a finger lifts.
int WindowSubsystem::FingerSlot(int64_t sdlFinger, bool allocate) {
    auto it = fingers_.find(sdlFinger);
    if (it != fingers_.end()) return it->second;
    if (!allocate) return -1;
    int id = kMouseTouchId + 1;
    // The map is ordered by SDL finger and not by touch id, so each candidate is checked against
    // all entries. With 1 and 3 in use, 1 is taken, 2 is free, and the loop stops at 2.
    for (bool taken = true; taken; ++id) {
        taken = false;
        for (const auto& [k, v] : fingers_)
            if (v == id) taken = true;
        if (!taken) break;
    }
    fingers_[sdlFinger] = id;
    return id;
}

// `raw` points to an SDL_Event; the untyped pointer lets the header do without SDL's types.
void WindowSubsystem::HandleEvent(const void* raw) {
    const SDL_Event& e = *static_cast<const SDL_Event*>(raw);
    InputSubsystem& input = engine_.Get<InputSubsystem>();
    // A modal layer frees the cursor in BeginFrame even if the game wants it locked, so captured
    // input counts as free here too.
    const bool cursorFree = Screen::lockState() != CursorLockMode::Locked || input.captured();
    switch (e.type) {
        case SDL_QUIT:
            closeRequested_ = true;
            engine_.Quit();
            break;
        case SDL_WINDOWEVENT:
            // The id check keeps events of any other SDL window from changing this one's state.
            if (e.window.windowID != window_->id()) break;
            switch (e.window.event) {
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    focused_ = false;
                    input.Feed(RawInputEvent::FocusLost());
                    // With the flag cleared, later motion feeds no Moved touch, and releasing the
                    // button feeds no Ended.
                    mouseTouchDown_ = false;
                    UpdatePause();
                    break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    focused_ = true;
                    UpdatePause();
                    break;
                case SDL_WINDOWEVENT_MINIMIZED:
                    minimized_ = true;
                    UpdatePause();
                    break;
                // A minimised window can come back maximised as well as restored, so both events
                // clear the flag.
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_MAXIMIZED:
                    minimized_ = false;
                    UpdatePause();
                    break;
                case SDL_WINDOWEVENT_HIDDEN:
                    hidden_ = true;
                    UpdatePause();
                    break;
                case SDL_WINDOWEVENT_SHOWN:
                    hidden_ = false;
                    UpdatePause();
                    break;
                // SDL also sends SDL_QUIT when the last window closes, so one click on the close
                // button can reach Quit twice.
                case SDL_WINDOWEVENT_CLOSE:
                    closeRequested_ = true;
                    engine_.Quit();
                    break;
                default:
                    break;
            }
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // The key code follows the keyboard layout, and so does the name fed to the input
            // below.
            const SDL_Keycode key = e.key.keysym.sym;
            if (e.type == SDL_KEYDOWN && !e.key.repeat &&
                (key == SDLK_F11 ||
                 ((key == SDLK_RETURN || key == SDLK_KP_ENTER) && (e.key.keysym.mod & KMOD_ALT)))) {
                window_->SetFullscreen(!window_->fullscreen());
                // The run's setting follows, so the settings screen shows (and saves) what
                // the window is; otherwise its switch would claim a windowed game and its
                // first click would change nothing.
                fullscreenSetting_ = window_->fullscreen();
                // fullscreenSetting_ already equals the value written here, so the comparison in
                // BeginFrame finds no difference and does not switch a second time.
                engine_.config().Set("window.fullscreen", fullscreenSetting_);
                break;
            }
            // Auto-repeat is dropped, so a held key gives a single KeyDown until it is released.
            if (e.key.repeat) break;
            const char* name = SDL_GetKeyName(key);
            // SDL returns an empty name for a key it cannot name, which would give the input
            // nothing to identify it by.
            if (!name || !*name) break;
            input.Feed(e.type == SDL_KEYDOWN ? RawInputEvent::KeyDown(name)
                                             : RawInputEvent::KeyUp(name));
            break;
        }
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;  // the finger reports itself
            // The relative motion goes along because the position stands still in relative mode,
            // while the cursor is locked.
            input.Feed(RawInputEvent::MouseMove(
                static_cast<float>(e.motion.x), static_cast<float>(e.motion.y),
                static_cast<float>(e.motion.xrel), static_cast<float>(e.motion.yrel)));
            if (mouseTouchDown_)
                input.Feed(RawInputEvent::Touch(kMouseTouchId, RawTouchPhase::Moved,
                                                static_cast<float>(e.motion.x),
                                                static_cast<float>(e.motion.y), true));
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID) break;
            const bool down = e.type == SDL_MOUSEBUTTONDOWN;
            // SDL numbers the middle button before the right one, so the values are mapped by
            // name. Side buttons give -1 and are ignored.
            const int button = e.button.button == SDL_BUTTON_LEFT     ? 0
                               : e.button.button == SDL_BUTTON_RIGHT  ? 1
                               : e.button.button == SDL_BUTTON_MIDDLE ? 2
                                                                      : -1;
            if (button < 0) break;
            input.Feed(RawInputEvent::MouseButton(button, down));
            // While the cursor is free the left button also plays one finger.
            if (button == 0 && (cursorFree || !down) && down != mouseTouchDown_) {
                // A release passes even if the cursor was locked while the button was down, so a
                // touch that began can still end. Comparing with the flag stops the opposite case:
                // a press made under a locked cursor began no touch, so its release feeds no
                // Ended.
                mouseTouchDown_ = down;
                input.Feed(RawInputEvent::Touch(
                    kMouseTouchId, down ? RawTouchPhase::Began : RawTouchPhase::Ended,
                    static_cast<float>(e.button.x), static_cast<float>(e.button.y), true));
            }
            break;
        }
        case SDL_MOUSEWHEEL: {
            float dy = static_cast<float>(e.wheel.y), dx = static_cast<float>(e.wheel.x);
            // SDL marks a wheel whose direction the system has reversed; negating both axes gives
            // the same sign as an ordinary wheel.
            if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) {
                dy = -dy;
                dx = -dx;
            }
            input.Feed(RawInputEvent::Wheel(dy, dx));
            break;
        }
        // `which` is a device index in the added event but an instance id in the removed one,
        // matching the parameters of OpenPad and ClosePad.
        case SDL_CONTROLLERDEVICEADDED:
            OpenPad(e.cdevice.which);
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            ClosePad(e.cdevice.which);
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            // The event's controller is not passed on, so the buttons of all open pads act as
            // those of a single one. The axes below work the same way.
            const int control = PadButtonOf(e.cbutton.button);
            if (control >= 0)
                input.Feed(RawInputEvent::PadButton(control, e.type == SDL_CONTROLLERBUTTONDOWN));
            break;
        }
        case SDL_CONTROLLERAXISMOTION: {
            const int axis = PadAxisOf(e.caxis.axis);
            if (axis < 0) break;
            // The raw range is -32768 to 32767, so dividing by 32767 gives 1 at the top but
            // slightly less than -1 at the bottom; the max cuts that off. It comes before the sign
            // change, so a flipped stick also stays within -1 to 1.
            float value = std::max(-1.0f, static_cast<float>(e.caxis.value) / 32767.0f);
            // The sticks report y downwards; the game's y is up.
            if (axis == static_cast<int>(PadAxis::LeftY) ||
                axis == static_cast<int>(PadAxis::RightY))
                value = -value;
            input.Feed(RawInputEvent::PadAxis(axis, value));
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            const bool began = e.type == SDL_FINGERDOWN;
            // Only a finger going down may claim an id. Motion or lifting of a finger not in the
            // map gives -1 and is dropped.
            const int id = FingerSlot(static_cast<int64_t>(e.tfinger.fingerId), began);
            if (id < 0) break;
            int w = 0, h = 0;
            // SDL reports finger positions as fractions of the window. Scaling by the window size
            // puts them in the same coordinates as the mouse: 0.5 across a 1280-wide window is
            // 640.
            SDL_GetWindowSize(static_cast<SDL_Window*>(window_->handle()), &w, &h);
            const RawTouchPhase phase = began                        ? RawTouchPhase::Began
                                        : e.type == SDL_FINGERMOTION ? RawTouchPhase::Moved
                                                                     : RawTouchPhase::Ended;
            input.Feed(RawInputEvent::Touch(id, phase, e.tfinger.x * static_cast<float>(w),
                                            e.tfinger.y * static_cast<float>(h)));
            // The id is freed only after the Ended touch has gone out with it; the next finger
            // down may then reuse it.
            if (phase == RawTouchPhase::Ended)
                fingers_.erase(static_cast<int64_t>(e.tfinger.fingerId));
            break;
        }
        default:
            break;
    }
}

}  // namespace engine
