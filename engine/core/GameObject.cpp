/*
 * Keeps an object's component list and cached active state in step with its world, and walks the
 * transform tree to spread activity and messages. SetActive changes the object's own flag, then
 * RefreshActiveInHierarchy carries the combined result down the subtree, calling into the world
 * for each component. The static helpers go through Engine::Current(), so they work on the running
 * engine's world.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/util/Log.h"

namespace engine {

GameObject::GameObject(World& world, Scene& scene, std::string name)
    : world_(&world), scene_(&scene), name_(std::move(name)) {
    auto t = std::unique_ptr<Transform>(new Transform());
    transform_ = t.get();
    AttachComponent(std::move(t), 0, detail::TypeKeyOf<Transform>());
}

GameObject::~GameObject() {
    // Runs while the components still exist: components_ is destroyed only after this body ends.
    for (const auto& c : components_) world_->OnComponentGone(*c);
}

void GameObject::SetLayer(int layer) {
    if (layer < 0 || layer > 31) {
        Log::Warn("GameObject '{}': layer {} is outside 0..31; clamped", name_, layer);
        layer = layer < 0 ? 0 : 31;
    }
    layer_ = layer;
}

void GameObject::AttachComponent(std::unique_ptr<Component> c, uint32_t mask, const void* typeKey) {
    Component& ref = *c;
    ref.gameObject_ = this;
    ref.typeKey_ = typeKey;
    ref.callbackMask_ = mask;
    components_.push_back(std::move(c));
    // Comes last, so the world sees a component whose owner, type key and mask are already set.
    world_->OnComponentAttached(ref);
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    Transform* parent = transform_->parent();
    RefreshActiveInHierarchy(parent ? parent->gameObject().activeInHierarchy() : true);
}

void GameObject::RefreshActiveInHierarchy(bool parentActive) {
    bool now = parentActive && activeSelf_;
    // An unchanged result ends the walk here: a child with its own flag off stays inactive
    // whichever way its parent switches.
    if (now == activeInHierarchy_) return;
    // Stored before the callbacks run, so they read the new state and a nested SetActive compares
    // against it.
    activeInHierarchy_ = now;
    // Index loops: callbacks may add components or children.
    for (size_t i = 0; i < components_.size(); ++i) {
        Component& c = *components_[i];
        if (now) {
            world_->ActivateComponent(c);
        } else {
            world_->routines().StopAll(c);
            world_->DeactivateComponent(c);
        }
        // The nested call has already walked this subtree with the newer state; going on would
        // apply the stale one.
        if (activeInHierarchy_ != now) return;  // a callback flipped us back
    }
    for (size_t i = 0; i < transform_->children().size(); ++i)
        transform_->children()[i]->gameObject().RefreshActiveInHierarchy(activeInHierarchy_);
}

bool GameObject::SendMessage(std::string_view name, const std::any& arg) {
    if (!activeInHierarchy_) return false;
    bool answered = false;
    for (size_t i = 0; i < components_.size(); ++i)
        if (components_[i]->OnMessage(name, arg)) answered = true;
    return answered;
}

bool GameObject::SendMessageUpwards(std::string_view name, const std::any& arg) {
    bool answered = false;
    for (GameObject* go = this; go;) {
        // An inactive object answers false, but the climb continues to its ancestors.
        answered |= go->SendMessage(name, arg);
        Transform* p = go->transform_->parent();
        go = p ? &p->gameObject() : nullptr;
    }
    return answered;
}

GameObject& GameObject::Create(std::string name) {
    Engine& e = Engine::Current();
    return e.world().CreateObject(std::move(name), e.scenes().activeScene());
}

GameObject* GameObject::Find(std::string_view name) {
    return Engine::Current().world().Find(name);
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
    return Engine::Current().world().FindWithTag(tag);
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
    return Engine::Current().world().FindGameObjectsWithTag(tag);
}

namespace detail {
void CollectChildren(const GameObject& go, bool includeInactive,
                     std::vector<const GameObject*>& out) {
    // Skips the whole subtree, so an inactive starting object yields an empty list.
    if (!includeInactive && !go.activeInHierarchy()) return;
    out.push_back(&go);
    for (Transform* c : go.transform().children())
        CollectChildren(c->gameObject(), includeInactive, out);
}
const GameObject* ParentObject(const GameObject& go) {
    Transform* p = go.transform().parent();
    return p ? &p->gameObject() : nullptr;
}
}  // namespace detail

}  // namespace engine
