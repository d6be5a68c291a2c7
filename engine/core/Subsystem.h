// Subsystem: a piece of the runtime that hooks into the frame (physics, tweens,
// animation, input, rendering, sound). Backends come in a real and a null twin.
#pragma once

namespace engine {

class Engine;

class Subsystem {
public:
    virtual ~Subsystem() = default;

    // Before anything else in the frame: input, window events.
    virtual void BeginFrame() {}
    // After every FixedUpdate pass, with the step length (physics steps here).
    virtual void FixedStep(float /*dt*/) {}
    // Between Update (with routines) and LateUpdate: animation sampling.
    virtual void PreLateUpdate() {}
    // After LateUpdate: tweens.
    virtual void PostLateUpdate() {}
    // Around the OnGUI pass.
    virtual void BeginGui() {}
    virtual void EndGui() {}
    // Draw and present (or record for headless).
    virtual void Render() {}
    // After destruction and scene loads: the frame is over.
    virtual void EndFrame() {}
};

}  // namespace engine
