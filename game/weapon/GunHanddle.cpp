/*
 * Shares one view camera among the guns and keeps a single one of them active. Start gathers the
 * guns and hands them the camera before the first switch, and from then on player commands go to
 * CurrentGun. Both ways of switching end in SwitchGun(int), which puts all guns away before
 * raising the chosen one.
 */
#include "game/weapon/GunHanddle.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/menu/MainMenu.h"
#include "game/weapon/look/FPSController.h"

void GunHanddle::Start() {
    if (Guns.empty())
        for (Gun* gun : gameObject().GetComponentsInChildren<Gun>(true)) Guns.emplace_back(gun);
    for (auto& gun : Guns) {
        if (!gun || !FPScamera) continue;
        gun->NormalCamera = FPScamera;
        // SwitchGun calls SetActive, which writes fovTemp to the camera, possibly before the gun's
        // own Start has read it.
        gun->fovTemp = FPScamera->fieldOfView;
    }
    SwitchGun(MainMenu::SelectedWeapon);
}

void GunHanddle::Shoot() {
    if (CurrentGun) CurrentGun->Shoot();
}

void GunHanddle::Zoom() {
    if (CurrentGun) CurrentGun->Zoom();
}

void GunHanddle::ZoomToggle() {
    if (CurrentGun) CurrentGun->ZoomToggle();
}

void GunHanddle::HideZoomer() {
    if (CurrentGun) CurrentGun->HideZoom();
}

void GunHanddle::ZoomAdjust(int delta) {
    if (CurrentGun) CurrentGun->ZoomDelta(delta);
}

void GunHanddle::Reload() {
    if (CurrentGun) CurrentGun->Reload();
}

void GunHanddle::OffsetAdjust(const engine::Vector2& delta) {
    if (CurrentGun) CurrentGun->OffsetAdjust(delta);
}

void GunHanddle::SwitchGun(int index) {
    if (!FPScamera || !FPScamera->enabled()) return;
    for (auto& gun : Guns)
        if (gun) gun->SetActive(false);
    // Checked after the guns are put away, so a bad index or an empty slot leaves none of them
    // raised, and GunIndex unchanged.
    if (index < 0 || index >= static_cast<int>(Guns.size()) || !Guns[static_cast<size_t>(index)])
        return;
    GunIndex = index;
    CurrentGun = Guns[static_cast<size_t>(index)];
    CurrentGun->SetActive(true);
    engine::Transform& t = CurrentGun->transform();
    engine::Vector3 local = t.localPosition();
    // SetActive has just lowered the gun relative to its rest pose; this replaces the height alone
    // and must come after it.
    local.y = -1.11f;
    t.SetLocalPosition(local);
}

void GunHanddle::SwitchGun() {
    if (Guns.empty()) return;
    // With three guns, index 2 leads to 3 and wraps to 0; a lone gun is selected again.
    int next = GunIndex + 1;
    if (next >= static_cast<int>(Guns.size())) next = 0;
    SwitchGun(next);
}

void GunHanddle::HoldBreath(int noiseMult) {
    if (!CurrentGun) return;
    // A gun just switched to finds its look controller only on its first frame;
    // the breath held before that must not be lost, so look it up the same way.
    FPSController* look = CurrentGun->FPSmotor.Get();
    if (!look)
        look =
            CurrentGun->transform().root().gameObject().GetComponentInChildren<FPSController>(true);
    if (look) look->breathHolderValtarget = static_cast<float>(noiseMult);
}
