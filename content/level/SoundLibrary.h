// SoundLibrary: the one set of game sounds of this run, shared by every scene and
// template, so a scene load never synthesises twice. The clips are handed out before
// their samples exist; a run that plays sound starts rendering them on a worker
// thread before it opens the window (Prepare), and a sound played before its turn
// comes waits for it. A run without sound output never renders them.
#pragma once

#include "content/sound/GameSounds.h"

namespace content {

class SoundLibrary {
public:
    // Starts rendering every sound's samples on a worker thread; later calls do nothing.
    static void Prepare();
    // The sounds, at once (their samples may still be to come).
    static const GameSounds& Get();
};

}  // namespace content
