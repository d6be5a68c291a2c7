// HuntingScene: builds the scene every level is played in (build index 2): the land,
// the sky, the player on the lookout, the level flow with the animals of each level,
// and the long-lived services when the scene is started directly.
#pragma once

namespace engine {
class Scene;
}

namespace content {

class HuntingScene {
public:
    static constexpr const char* kName = "Hunting";
    static void Build(engine::Scene& scene);
};

}  // namespace content
