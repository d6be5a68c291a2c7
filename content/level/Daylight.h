// Daylight: a level's light and air: the sun object and the scene's sky, clouds,
// fog and shadow settings, from the level's mood.
#pragma once

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

namespace content {

struct LevelMood;

class Daylight {
public:
    // Sets the active scene's render settings and creates "Sun" (a directional
    // light placed as the mood says, relative to the player's first view).
    static engine::GameObject& Create(engine::Scene& scene, const LevelMood& mood);
};

}  // namespace content
