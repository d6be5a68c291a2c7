// GameObject: a named node of the scene with a Transform and a list of components.
#pragma once

#include <any>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {

class Scene;
class Transform;
class World;

class GameObject final : public Object {
public:
    ~GameObject() override;

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    // 0..31; values outside are clamped with a log line.
    int layer() const { return layer_; }
    void SetLayer(int layer);

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    // Activation wakes components that never were active; deactivation calls
    // OnDisable and stops the routines of every component below.
    void SetActive(bool active);

    Transform& transform() const { return *transform_; }
    Scene& scene() const { return *scene_; }
    World& world() const { return *world_; }

    // --- Components ---
    template <class T, class... A>
    T& AddComponent(A&&... args);
    template <class T>
    T* GetComponent() const;
    template <class T>
    void GetComponents(std::vector<T*>& out) const;
    // This object first, then its children depth first.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    // This object first, then its ancestors.
    template <class T>
    T* GetComponentInParent() const;
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Calls OnMessage(name, arg) on every component of this object; true when one answered.
    bool SendMessage(std::string_view name, const std::any& arg = {});
    // The same on this object and then every ancestor. A receiver is optional.
    bool SendMessageUpwards(std::string_view name, const std::any& arg = {});

    bool dontDestroyOnLoad() const { return dontDestroyOnLoad_; }

    // --- Scene-wide helpers (the running engine's world) ---
    // A new object in the active scene.
    static GameObject& Create(std::string name);
    // First active object with this name (a "/"-separated path from a root also works).
    static GameObject* Find(std::string_view name);
    static GameObject* FindWithTag(std::string_view tag);
    static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);

private:
    friend class World;
    friend class Transform;
    friend class SceneManager;
    friend class ComponentIndex;

    GameObject(World& world, Scene& scene, std::string name);
    void AttachComponent(std::unique_ptr<Component> c, uint32_t mask, const void* typeKey);
    void RefreshActiveInHierarchy(bool parentActive);

    World* world_;
    // Rises with every object made: the world's list of objects is in this order.
    uint64_t creationOrder_ = 0;
    Scene* scene_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool dontDestroyOnLoad_ = false;
    Transform* transform_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;
};

// --- Callback detection and component types -----------------------------------
namespace detail {
// Its address names the type T; one per program.
template <class T>
inline constexpr char kTypeKey = 0;
template <class T>
const void* TypeKeyOf() {
    return &kTypeKey<T>;
}

// The component as a T, or null. Components are looked up by type in per-frame
// paths (the UI walks every element each frame), where a dynamic_cast per
// component and asked type compared type names one by one: the answer for a pair
// of types is worked out once and remembered.
template <class T>
T* ComponentAs(Component* c) {
    if constexpr (std::is_same_v<T, Component>) {
        return c;
    } else if constexpr (!std::is_base_of_v<Component, T>) {
        return dynamic_cast<T*>(c);
    } else {
        const void* key = c->typeKey();
        if (key == TypeKeyOf<T>()) return static_cast<T*>(c);
        if (!key) return dynamic_cast<T*>(c);
        thread_local std::vector<std::pair<const void*, bool>> known;
        for (const auto& [k, is] : known)
            if (k == key) return is ? static_cast<T*>(c) : nullptr;
        T* t = dynamic_cast<T*>(c);
        known.emplace_back(key, t != nullptr);
        return t;
    }
}

template <class T>
constexpr uint32_t CallbackMaskOf() {
    uint32_t m = 0;
    if constexpr (!std::is_same_v<decltype(&T::Update), void (Component::*)()>) m |= kCallUpdate;
    if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>)
        m |= kCallFixedUpdate;
    if constexpr (!std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>)
        m |= kCallLateUpdate;
    if constexpr (!std::is_same_v<decltype(&T::OnGUI), void (Component::*)()>) m |= kCallOnGUI;
    return m;
}
void CollectChildren(const GameObject& go, bool includeInactive,
                     std::vector<const GameObject*>& out);
const GameObject* ParentObject(const GameObject& go);
}  // namespace detail

template <class T, class... A>
T& GameObject::AddComponent(A&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "AddComponent: T must derive from Component");
    auto owned = std::make_unique<T>(std::forward<A>(args)...);
    T& ref = *owned;
    AttachComponent(std::move(owned), detail::CallbackMaskOf<T>(), detail::TypeKeyOf<T>());
    return ref;
}

template <class T>
T* GameObject::GetComponent() const {
    for (const auto& c : components_)
        if (auto* t = detail::ComponentAs<T>(c.get()); t && !c->destroyRequested()) return t;
    return nullptr;
}

template <class T>
void GameObject::GetComponents(std::vector<T*>& out) const {
    for (const auto& c : components_)
        if (auto* t = detail::ComponentAs<T>(c.get()); t && !c->destroyRequested())
            out.push_back(t);
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    std::vector<const GameObject*> all;
    detail::CollectChildren(*this, includeInactive, all);
    for (const GameObject* go : all)
        if (T* t = go->GetComponent<T>()) return t;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<const GameObject*> all;
    detail::CollectChildren(*this, includeInactive, all);
    std::vector<T*> out;
    for (const GameObject* go : all) go->GetComponents<T>(out);
    return out;
}

template <class T>
T* GameObject::GetComponentInParent() const {
    for (const GameObject* go = this; go; go = detail::ParentObject(*go))
        if (T* t = go->GetComponent<T>()) return t;
    return nullptr;
}

template <class T>
T* Component::GetComponent() const {
    return gameObject_->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return gameObject_->GetComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent() const {
    return gameObject_->GetComponentInParent<T>();
}

}  // namespace engine
