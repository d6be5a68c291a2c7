// Scenes: the build list the executable loads. The game's scenes register here
// once the content layer provides them; until then the showcase is scene 0.
#pragma once

#include <vector>

#include "engine/core/SceneManager.h"

namespace ridgeline {

std::vector<engine::SceneDefinition> BuildList();

}  // namespace ridgeline
