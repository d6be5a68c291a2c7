// World: owns every live GameObject of the running engine, dispatches the
// per-frame callbacks and carries out deferred destruction.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/ComponentIndex.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/Template.h"
#include "engine/math/Math.h"

namespace engine {

class Scene;
class Transform;

class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // A new root object in `scene`; wakes at once unless a build is in progress.
    GameObject& CreateObject(std::string name, Scene& scene);
    // Builds a copy of the template at the given pose; its components wake when the
    // recipe has finished, as if the object had been loaded with a scene.
    GameObject& Instantiate(const Template& tmpl, const Vector3& position,
                            const Quaternion& rotation, Transform* parent, Scene& scene);
    // The same at `position`, keeping the rotation the recipe gives the copy.
    GameObject& Instantiate(const Template& tmpl, const Vector3& position, Transform* parent,
                            Scene& scene);

    // Marks an object (with its children) or a single component for destruction at
    // the end of the frame, or after `delay` seconds of scaled time.
    void Destroy(Object& target, float delay = 0.0f);
    // Destroys at once, with OnDisable and OnDestroy; used by scene unloading.
    void DestroyImmediate(GameObject& go);

    // While a build scope is open, new components wait to wake until it closes, so
    // that the builder can set their fields first (as an editor would).
    class BuildScope {
    public:
        explicit BuildScope(World& w);
        ~BuildScope();
        BuildScope(const BuildScope&) = delete;
        BuildScope& operator=(const BuildScope&) = delete;

    private:
        World& world_;
    };
    bool building() const { return buildDepth_ > 0; }

    // --- Frame phases (called by the Engine) ---
    void RunStarts();
    void RunFixedUpdate();
    void RunUpdate();
    void RunLateUpdate();
    void RunOnGUI();
    void BroadcastApplicationPause(bool paused);
    void BroadcastApplicationFocus(bool focused);
    // Carries out the destructions due by scaled time `now`.
    void ProcessDestroys(double now);

    RoutineScheduler& routines() { return routines_; }
    InvokeScheduler& invokes() { return invokes_; }

    // --- Queries (active objects only unless asked otherwise) ---
    const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }
    GameObject* Find(std::string_view nameOrPath) const;
    GameObject* FindWithTag(std::string_view tag) const;
    std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag) const;
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const;
    std::vector<GameObject*> ObjectsOfScene(const Scene& scene) const;
    // Destroys, at once, every root object of the scene (with its children).
    void DestroySceneObjects(const Scene& scene);

    size_t componentCount(uint32_t callbackBit) const;

    // --- Component state changes (called by GameObject and Component) ---
    void OnComponentAttached(Component& c);
    void ActivateComponent(Component& c);    // object became active in hierarchy
    void DeactivateComponent(Component& c);  // object became inactive
    void EnableComponent(Component& c);      // enabled while active
    void DisableComponent(Component& c);     // disabled while active
    void OnComponentGone(Component& c);      // about to be freed

private:
    // Calls `fn` on every enabled component of every active object.
    template <class Fn>
    void Broadcast(Fn&& fn);
    void Wake(Component& c);
    void Register(Component& c);
    void Unregister(Component& c);
    void QueueStart(Component& c);
    void FlushPendingWakes();
    void Compact(int list);
    void DestroyComponentNow(Component& c);
    void DestroyObjectNow(GameObject& go);
    template <class F>
    void Dispatch(int list, F&& call);

    ComponentIndex index_;  // before objects_: the objects leave it as they go
    std::vector<std::unique_ptr<GameObject>> objects_;
    uint64_t objectsMade_ = 0;
    std::vector<Component*> lists_[4];
    bool listDirty_[4] = {false, false, false, false};
    int iterating_[4] = {0, 0, 0, 0};
    std::vector<Ref<Component>> startQueue_;
    std::vector<Ref<Component>> startScratch_;
    std::vector<Ref<Component>> pendingWakes_;
    int buildDepth_ = 0;

    struct PendingDestroy {
        Ref<Object> target;
        double at;
    };
    std::vector<PendingDestroy> destroyQueue_;
    std::vector<PendingDestroy> destroyScratch_;
    bool objectsDirty_ = false;

    RoutineScheduler routines_;
    InvokeScheduler invokes_;
};

template <class T>
T* World::FindObjectOfType(bool includeInactive) const {
    // The same answer as the first T of a walk over objects_, from the index.
    return index_.First<T>(includeInactive);
}

template <class T>
std::vector<T*> World::FindObjectsOfType(bool includeInactive) const {
    std::vector<T*> out;
    for (const auto& go : objects_) {
        if (go->destroyRequested() || (!includeInactive && !go->activeInHierarchy())) continue;
        go->GetComponents<T>(out);
    }
    return out;
}

}  // namespace engine
