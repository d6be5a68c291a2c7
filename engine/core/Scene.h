// Scene: one loaded scene of the build list; a builder fills it with objects.
#pragma once

#include <string>
#include <vector>

namespace engine {

class GameObject;
class World;

class Scene {
public:
    Scene(World& world, std::string name, int buildIndex)
        : world_(&world), name_(std::move(name)), buildIndex_(buildIndex) {}

    const std::string& name() const { return name_; }
    // Position in the build list; -1 for the scene that holds kept objects.
    int buildIndex() const { return buildIndex_; }

    // A new root object in this scene.
    GameObject& Create(std::string name);
    std::vector<GameObject*> GetRootGameObjects() const;
    World& world() const { return *world_; }

private:
    World* world_;
    std::string name_;
    int buildIndex_;
};

}  // namespace engine
