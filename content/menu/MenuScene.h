// MenuScene: the menu scene (build index 1, "Menu"): the main panel, the weapon
// selection with the two rifles turning on a turntable, the level selection with its
// locks, and the settings and records screens.
#pragma once

namespace engine {
class Scene;
}

namespace content {

class MenuScene {
public:
    static constexpr const char* kName = "Menu";
    static void Build(engine::Scene& scene);
};

}  // namespace content
