// MenuArt: the pictures of the splash and the menus (the game's logo, the lock of a
// locked level, the two sound-switch icons), drawn by our own
// code once and shared.
#pragma once

#include "engine/base/Sprite.h"

namespace content {

class MenuArt {
public:
    // A ridgeline under a rising sun inside a ring with reticle ticks, 512 x 256 (the
    // emblem sits in the left square, the right part is left clear for the title).
    static const engine::Sprite& Logo();
    // A padlock, 64 x 64, white on transparent (tinted by the image colour).
    static const engine::Sprite& Lock();
    // A speaker with sound waves, and the same speaker struck through; 64 x 64.
    static const engine::Sprite& SoundOn();
    static const engine::Sprite& SoundOff();
};

}  // namespace content
