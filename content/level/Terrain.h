// Terrain: the hunting scene's ground object, drawn and hit from one height grid.
#pragma once

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

namespace content {

class Terrain {
public:
    // The "Terrain" object (tag "scene", Terrain layer) with its mesh and collider.
    static engine::GameObject& Create(engine::Scene& scene);
};

}  // namespace content
