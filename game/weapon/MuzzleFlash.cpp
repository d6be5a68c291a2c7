/*
 * Dims the Light on its own object at a steady rate and snaps it to zero below 0.05.
 */
#include "game/weapon/MuzzleFlash.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

void MuzzleFlash::Start() {
    lightComp = GetComponent<engine::Light>();
}

void MuzzleFlash::Update() {
    if (!lightComp || lightComp->intensity <= 0.0f) return;
    lightComp->intensity -= Speed * engine::Time::deltaTime();
    if (lightComp->intensity < 0.05f) lightComp->intensity = 0.0f;
}
