// SoundLibrary: the one set of game sounds of this run, shared by every scene and
// template, so a scene load never synthesises twice. Rendering takes a good share
// of start-up, so the app starts it on a worker thread before it opens the window
// and builds the renderer; the first scene that needs a sound waits for the rest.
#pragma once

#include "content/sound/GameSounds.h"

namespace content {

class SoundLibrary {
public:
    // Starts rendering the sounds on a worker thread; later calls do nothing.
    static void Prepare();
    // The sounds, rendering them first (or waiting for Prepare's thread) if needed.
    static const GameSounds& Get();
};

}  // namespace content
