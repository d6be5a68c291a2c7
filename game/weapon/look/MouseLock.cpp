/*
 * Stores the lock wish where the touch driver reads it, then makes the cursor match.
 */
#include "game/weapon/look/MouseLock.h"

#include "engine/core/Screen.h"

void MouseLock::MouseLocked(bool value) {
    mouseLocked = value;
    engine::Screen::SetCursorVisible(!value);
    engine::Screen::SetLockState(value ? engine::CursorLockMode::Locked
                                       : engine::CursorLockMode::None);
}
