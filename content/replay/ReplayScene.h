// ReplayScene: a filmed kill watched again: the level's land and light, a figure of
// each filmed animal, the bullet as a bright mark, and the viewer that plays them.
#pragma once

#include <functional>
#include <memory>

#include "engine/core/SceneManager.h"
#include "game/level/ShotReplay.h"

namespace content {

class ReplayScene {
public:
    static constexpr const char* kName = "Replay";
    // The shot the next build of the scene shows, and what leaving it does.
    // `holdAt` ≥ 0 opens it paused that many seconds in; otherwise it plays from the start.
    static void Show(std::shared_ptr<const ShotReplay> replay, std::function<void()> onLeave,
                     float holdAt = -1.0f);
    static engine::SceneDefinition Definition();
    static void Build(engine::Scene& scene);
};

}  // namespace content
