// FPSInputController: the desktop driver. Mouse and keyboard turn the look, walk
// the rig and work the rifle (fire, zoom, reload, switch, aim offset, breath).
// The cursor is locked while playing; Escape frees it and a click takes it back.
// While it is free the driver leaves the look alone (the touch areas of the phone
// driver, when the rig has one, take over).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class FPSController;
class GunHanddle;

class FPSInputController : public engine::Component {
public:
    engine::Ref<FPSController> FPSmotor;  // the rig's look; found on the object if unset
    engine::Ref<GunHanddle> gunHanddle;   // the weapon holder; on the object or below it

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;
};
