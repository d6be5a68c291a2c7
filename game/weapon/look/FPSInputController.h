// FPSInputController: the desktop driver. Mouse and keyboard turn the look, walk
// the rig and work the rifle (fire, zoom, reload, switch, aim offset, breath).
// The cursor is locked while playing; Escape frees it and a click takes it back.
// While it is free the driver leaves the look alone (the touch areas of the phone
// driver, when the rig has one, take over).
//
// The mouse turns the view by counts, not by the phone's drag units: a fixed share of
// a degree per count (times the player's sensitivity), scaled with the scope so the
// reticle crosses the same share of the screen per count at every magnification, and
// with the look's smoothing cut so the view stops when the hand stops.
//
// A game controller plays beside them (PadBindings): the right stick turns the view
// through the same scaling, as mouse counts per second; the triggers fire and zoom,
// the shoulders step the magnification, A holds the breath and X reloads.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Math.h"

class FPSController;
class PadBindings;
class GunHanddle;

class FPSInputController : public engine::Component {
public:
    engine::Ref<FPSController> FPSmotor;  // the rig's look; found on the object if unset
    engine::Ref<GunHanddle> gunHanddle;   // the weapon holder; on the object or below it
    // Degrees per mouse count, unzoomed, at look sensitivity 1: a full turn in 8,000
    // counts, in the middle of what desktop players are used to.
    float degreesPerCount = 0.045f;
    // The look's smoothing divisor while the mouse drives (FPSController::delayMouse):
    // 1 settles in the frame of the motion. The touch areas keep the look's own value.
    float mouseSmoothing = 1.0f;
    // Degrees per second of the right stick pushed fully, unzoomed, at look sensitivity
    // and controller look speed 1.
    float padDegreesPerSecond = 120.0f;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;

    // The look input that turns the view by `counts` of mouse motion this frame.
    engine::Vector2 LookInput(const engine::Vector2& counts) const;
    // The right stick's turn this frame, in mouse counts.
    engine::Vector2 PadLookCounts(const PadBindings& pad) const;

private:
    // The look's smoothing goes to mouseSmoothing while this driver drives and back
    // to what it was when it stops.
    void TakeSmoothing();
    void GiveBackSmoothing();

    float lookSmoothing_ = 0.0f;
    bool holdsSmoothing_ = false;
};
