// Component: behaviour attached to a GameObject, called by the engine through
// the lifecycle callbacks below.
#pragma once

#include <any>
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {

class GameObject;
class Transform;
class Collider;
struct Collision;
struct ControllerColliderHit;

// Which per-frame callbacks a component type overrides; found at compile time
// by AddComponent so the frame loop only visits components that do something.
enum CallbackBits : uint32_t {
    kCallUpdate = 1u << 0,
    kCallFixedUpdate = 1u << 1,
    kCallLateUpdate = 1u << 2,
    kCallOnGUI = 1u << 3,
};

class Component : public Object {
public:
    ~Component() override;

    GameObject& gameObject() const { return *gameObject_; }
    Transform& transform() const;

    // Disabled components get no per-frame callbacks; their routines keep running.
    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const;

    // --- Lifecycle. Override these in the public section of your component. ---
    // Awake: once, when the object is first active (after the scene builder or
    // template that created it has finished setting fields).
    virtual void Awake() {}
    virtual void OnEnable() {}
    // Start: once, before the first Update (or FixedUpdate) after the component is enabled.
    virtual void Start() {}
    virtual void Update() {}
    virtual void FixedUpdate() {}
    virtual void LateUpdate() {}
    virtual void OnGUI() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnCollisionEnter(const Collision& /*collision*/) {}
    virtual void OnControllerColliderHit(const ControllerColliderHit& /*hit*/) {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    // The window gained or lost the input focus (another window in front of it).
    virtual void OnApplicationFocus(bool /*focused*/) {}

    // Named messages (SendMessage / SendMessageUpwards). Return true when this
    // component answers to the name.
    virtual bool OnMessage(std::string_view /*name*/, const std::any& /*arg*/) { return false; }

    // --- Routines and delayed calls, owned by this component. ---
    // The routine runs at once up to its first co_await. It is stopped when the
    // object is deactivated or destroyed.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();
    // Calls fn after delay seconds of scaled time (repeating every `repeat`
    // seconds when repeat > 0). Dropped when the component is destroyed.
    void Invoke(std::string_view name, float delay, std::function<void()> fn);
    void InvokeRepeating(std::string_view name, float delay, float repeat,
                         std::function<void()> fn);
    void CancelInvoke();
    void CancelInvoke(std::string_view name);
    bool IsInvoking(std::string_view name) const;

    // --- Conveniences that forward to the object. ---
    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;
    bool CompareTag(std::string_view tag) const;

    // Internal state the frame loop uses.
    uint32_t callbackMask() const { return callbackMask_; }
    bool awoken() const { return awoken_; }
    bool started() const { return started_; }
    // Names the type the component was made as (null if unknown); see ComponentAs.
    const void* typeKey() const { return typeKey_; }

protected:
    Component() = default;

private:
    friend class GameObject;
    friend class World;
    friend class ComponentIndex;

    GameObject* gameObject_ = nullptr;
    const void* typeKey_ = nullptr;
    uint32_t callbackMask_ = 0;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledCalled_ = false;  // OnEnable ran without a matching OnDisable
    bool startQueued_ = false;
    int listIndex_[4] = {-1, -1, -1, -1};  // position in the World's dispatch lists
    int indexSlot_ = -1;                   // position in the World's ComponentIndex
};

}  // namespace engine
