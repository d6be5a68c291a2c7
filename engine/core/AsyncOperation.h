// AsyncOperation: the progress of a background scene load.
#pragma once

namespace engine {

struct AsyncOperation {
    // 0 when requested, 0.9 when the scene is ready and waits for activation, 1 when done.
    float progress = 0.0f;
    bool isDone = false;
    // While false, a finished load waits at 0.9 and the old scene stays.
    bool allowSceneActivation = true;
};

}  // namespace engine
