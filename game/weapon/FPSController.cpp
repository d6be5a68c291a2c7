/*
 * Finds the view camera, switches the weapon view and limits angles.
 */
#include "game/weapon/FPSController.h"

#include "engine/math/Math.h"

void FPSController::Start() {
    if (!FPSCamera) FPSCamera = GetComponentInChildren<engine::Camera>();
}

// True shows the weapon view and false hides it, whatever the name suggests.
void FPSController::HideGun(bool visible) {
    if (GunView) GunView->SetEnabled(visible);
}

float FPSController::ClampAngle(float angle, float min, float max) {
    // At most one turn is removed: 370 becomes 10, but 800 becomes 440 before clamping.
    if (angle < -360.0f) angle += 360.0f;
    if (angle > 360.0f) angle -= 360.0f;
    return engine::math::Clamp(angle, min, max);
}
