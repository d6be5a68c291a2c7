/*
 * Compares the press with last frame's and calls HoldBreath(0) on press, HoldBreath(1) on release.
 */
#include "content/hud/BreathButton.h"

#include "engine/ui/Selectable.h"
#include "game/weapon/GunHanddle.h"

namespace content {

void BreathButton::Update() {
    const bool held = button && button->isPressed();
    if (held == held_) return;
    held_ = held;
    if (guns) guns->HoldBreath(held ? 0 : 1);
}

}  // namespace content
