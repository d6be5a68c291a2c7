/*
 * Hands object creation and lookup to the world, passing itself as the scene; roots are those of
 * its objects whose transform has no parent.
 */
#include "engine/core/Scene.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

namespace engine {

GameObject& Scene::Create(std::string name) {
    return world_->CreateObject(std::move(name), *this);
}

std::vector<GameObject*> Scene::GetRootGameObjects() const {
    std::vector<GameObject*> out;
    for (GameObject* go : world_->ObjectsOfScene(*this))
        if (!go->transform().parent()) out.push_back(go);
    return out;
}

}  // namespace engine
