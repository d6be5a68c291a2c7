// Scenes: what the executable loads first: the game's build list (splash, menu,
// hunting), straight into the hunting scene when a level or rifle is asked for,
// or the renderer showcase.
#pragma once

#include "app/AppOptions.h"

namespace engine {
class SceneManager;
}

namespace ridgeline {

// Sets the build list and queues the first scene.
void LoadFirstScene(engine::SceneManager& scenes, const AppOptions& options);

}  // namespace ridgeline
