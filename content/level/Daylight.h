// Daylight: a level's light and air: the sun object and the scene's sky, clouds,
// fog and shadow settings, from the mood of the level's place.
#pragma once

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

namespace content {

struct Place;

class Daylight {
public:
    // Sets the active scene's render settings and creates "Sun" (a directional
    // light placed as the place's mood says, relative to the hunter's first view).
    static engine::GameObject& Create(engine::Scene& scene, const Place& place);
};

}  // namespace content
