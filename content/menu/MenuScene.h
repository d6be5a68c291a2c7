// MenuScene: the menu scene (build index 1, "Menu"): the main panel, the weapon
// selection with the two rifles turning on a turntable, the level selection (each
// level's name and a picture of its place, with its lock), and the settings and
// records screens.
#pragma once

namespace engine {
class Scene;
}

namespace content {

class MenuScene {
public:
    static constexpr const char* kName = "Menu";
    static void Build(engine::Scene& scene);
    // Starts painting the level selection's pictures on a worker thread, so the
    // menu finds them ready; call it early in a run that will show the menu.
    static void PrepareArt();
};

}  // namespace content
