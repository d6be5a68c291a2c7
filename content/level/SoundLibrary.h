// SoundLibrary: the one set of game sounds of this run, rendered on first use and
// shared by every scene and template, so a scene load never synthesises twice.
#pragma once

#include "content/sound/GameSounds.h"

namespace content {

class SoundLibrary {
public:
    static const GameSounds& Get();
};

}  // namespace content
