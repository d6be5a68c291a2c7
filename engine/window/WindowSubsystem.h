// WindowSubsystem: the window's side of every frame. Drains the SDL events into
// the input model (keys, mouse, wheel, touches, with one emulated touch from the
// mouse while the cursor is free), keeps Screen's size current, applies the
// cursor lock, reports minimising or hiding as app pause and focus changes apart, toggles full
// screen (F11, Alt+Enter, or a change of the "window.fullscreen" setting) and asks the engine to
// quit when the window closes. Game controllers are opened as they are plugged in and
// closed as they go; their buttons, sticks and triggers join the input model, and the
// input's rumble requests are played on them. Add it first, before the input subsystem.
#pragma once

#include <cstdint>
#include <map>
#include <memory>

#include "engine/core/Subsystem.h"
#include "engine/window/Window.h"

namespace engine {

class Engine;

class WindowSubsystem final : public Subsystem {
public:
    WindowSubsystem(Engine& engine, std::unique_ptr<Window> window);
    ~WindowSubsystem() override;

    Window& window() { return *window_; }
    bool closeRequested() const { return closeRequested_; }

    void BeginFrame() override;

private:
    void HandleEvent(const void* sdlEvent);
    int FingerSlot(int64_t sdlFinger, bool allocate);
    void UpdatePause();
    void OpenPad(int deviceIndex);
    void ClosePad(int32_t instanceId);
    void PlayRumble();

    Engine& engine_;
    std::unique_ptr<Window> window_;
    bool closeRequested_ = false;
    bool focused_ = true;
    bool minimized_ = false;
    bool hidden_ = false;
    bool mouseTouchDown_ = false;
    // The "window.fullscreen" setting as last applied; the settings screen changes it.
    uint64_t seenConfigRevision_ = 0;
    bool fullscreenSetting_ = false;
    std::map<int64_t, int> fingers_;  // SDL finger id -> small touch id
    bool padsReady_ = false;          // the controller subsystem started
    std::map<int32_t, void*> pads_;   // SDL joystick instance id -> open controller
};

}  // namespace engine
