// Scenes: the game's build list: 0 splash, 1 "Menu", 2 the hunting scene.
#pragma once

namespace engine {
class SceneManager;
}

namespace content {

struct SceneIndex {
    static constexpr int Splash = 0;
    static constexpr int Menu = 1;
    static constexpr int Hunting = 2;
    static constexpr int Replay = 3;  // a saved kill watched again
};

// Sets the build list on the scene manager. The app calls it once at start-up,
// before loading the first scene.
void RegisterScenes(engine::SceneManager& scenes);

}  // namespace content
