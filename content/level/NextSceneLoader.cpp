/*
 * Passes buildIndex to the scene loader at start, so set it beforehand.
 */
#include "content/level/NextSceneLoader.h"

#include "engine/core/Engine.h"

namespace content {

void NextSceneLoader::Start() {
    engine::Engine::Current().scenes().LoadScene(buildIndex);
}

}  // namespace content
