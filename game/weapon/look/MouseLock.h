// MouseLock: the game's wish for the desktop cursor. Locked means hidden and held
// in the window (the view turns with the mouse); the window applies it.
#pragma once

class MouseLock {
public:
    static inline bool mouseLocked = false;
    // Write-only by design: read mouseLocked for the last wish.
    static void MouseLocked(bool value);
};
