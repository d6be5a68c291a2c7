// InputSubsystem: turns the raw events of a frame into the InputState that Input
// reads. Backends either call Feed at any time before the frame, or register as an
// InputSource and are polled at the start of BeginFrame.
#pragma once

#include <vector>

#include "engine/core/Subsystem.h"
#include "engine/input/InputSource.h"
#include "engine/input/InputState.h"
#include "engine/input/RawInputEvent.h"

namespace engine {

class Engine;

class InputSubsystem final : public Subsystem {
public:
    explicit InputSubsystem(Engine& engine);

    // --- Backends ---------------------------------------------------------------
    // Queues an event for the next BeginFrame (or the running one while sources are
    // being polled). Cheap: the queue is reused frame after frame.
    void Feed(const RawInputEvent& event);
    // Sources are not owned; remove one before it is destroyed.
    void AddSource(InputSource& source);
    void RemoveSource(InputSource& source);

    // --- Reading ----------------------------------------------------------------
    // While captured, state() reads as "nothing pressed": a modal layer drawn over
    // the game (a full-screen ad, a consent form) takes the player's input, and
    // reads it through rawState() alone, so the game underneath does not act on it.
    const InputState& state() const { return captured_ ? idle_ : state_; }
    const InputState& rawState() const { return state_; }
    void SetCaptured(bool captured) { captured_ = captured; }
    bool captured() const { return captured_; }

    // --- Controllers ------------------------------------------------------------
    // How far a stick must be pushed before the controller counts as the player's device.
    static constexpr float kPadActivity = 0.35f;
    // Asks the controllers to shake at `strength` (0..1) for `seconds` (at most 2). The
    // window's backend plays it on every plugged controller at its next frame.
    void Rumble(float strength, float seconds);
    struct RumbleRequest {
        float strength = 0.0f;
        float seconds = 0.0f;
    };
    // The request since the last call (none: strength 0), cleared; the backend takes it.
    RumbleRequest TakeRumble();

    // Smoothing of the "Horizontal" / "Vertical" axes, units per second.
    float axisSensitivity = 3.0f;  // toward a held direction
    float axisGravity = 3.0f;      // back to 0 when released

    void BeginFrame() override;

private:
    void Apply(const RawInputEvent& e, double now);
    float StepAxis(float value, float target, float dt) const;

    InputState state_;
    InputState idle_;  // what the game reads while captured
    bool captured_ = false;
    std::vector<RawInputEvent> queue_;
    std::vector<InputSource*> sources_;
    RumbleRequest rumble_;
};

}  // namespace engine
