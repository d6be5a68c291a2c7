// FPSInputControllerMobile: the phone driver. Dragging on the aim area turns the
// look and the move stick walks the rig. Firing and zooming come from the HUD's
// controls bound to the weapon holder, not from here. Next to the desktop driver it
// gives way while the desktop cursor is locked.
#pragma once

#include "engine/base/Sprite.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/weapon/look/TouchScreenVal.h"

class FPSController;
class GunHanddle;

class FPSInputControllerMobile : public engine::Component {
public:
    // --- Editor values ---
    TouchScreenVal touchMove;
    TouchScreenVal touchAim;
    TouchScreenVal touchShoot;
    TouchScreenVal touchZoom;
    TouchScreenVal touchJump;
    engine::TextureRef ImgButton;
    float TouchSensMult = 0.05f;  // look input per GUI pixel of drag

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnGUI() override;

    FPSController* look() const { return FPSmotor.Get(); }

private:
    bool hideControls = false;
    // The touches went unwatched while the desktop cursor was locked.
    bool touchesUnwatched_ = false;
    engine::Ref<FPSController> FPSmotor;
    engine::Ref<GunHanddle> gunHanddle;
};
