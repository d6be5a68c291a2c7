// ReplayStage: what a film needs in any scene that already has its land: a figure of
// each filmed animal, the bullet's bead, a camera over every other one, and the
// viewer that plays them. The replay scene puts one on the level's land; the
// level-complete panel puts one in the level itself, so leaving the film finds the
// panel as it was.
#pragma once

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "game/level/ReplayViewer.h"
#include "game/level/ShotReplay.h"

namespace content {

class ReplayStage {
public:
    // Everything is made below one object named "ReplayStage"; destroying it ends the stage.
    static ReplayViewer& Build(engine::Scene& scene, std::shared_ptr<const ShotReplay> replay);
    // The level's longest kill over the running level, with `hud` hidden until the
    // player leaves it. Nothing (one line) when the level filmed no kill.
    static void WatchLevelLongest(engine::GameObject& hud);
};

}  // namespace content
