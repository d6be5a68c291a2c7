/*
 * Carries components from attachment to release. A component on an active object gets Awake, then
 * OnEnable, a slot in the callback lists and a queued Start; while a build scope is open, all of
 * that waits in pendingWakes_. The Run functions walk the lists, whose slots may be emptied during
 * a pass but are closed up only between passes. RunStarts must come before a component's first
 * per-frame call, because Dispatch skips those not yet started. Destroy only queues its target;
 * ProcessDestroys runs the last callbacks and frees it.
 */
#include "engine/core/World.h"

#include <algorithm>
#include <limits>

#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/util/Log.h"

namespace engine {
namespace {
// These numbers index lists_, listDirty_, iterating_ and a component's listIndex_ alike, so
// kListBits must keep the same order.
constexpr int kListUpdate = 0, kListFixed = 1, kListLate = 2, kListGui = 3;
constexpr uint32_t kListBits[4] = {kCallUpdate, kCallFixedUpdate, kCallLateUpdate, kCallOnGUI};
// Callbacks that create more work of the same kind (a Start that enables another
// component, an OnDestroy that destroys more) are drained in rounds, bounded so a
// runaway chain cannot hang the frame.
constexpr int kMaxRounds = 64;
}  // namespace

World::World() = default;

World::~World() {
    // Routines may hold Refs into objects; end them before the objects go.
    routines_.Clear();
    invokes_.Clear();
    objects_.clear();
}

GameObject& World::CreateObject(std::string name, Scene& scene) {
    objects_.push_back(std::unique_ptr<GameObject>(new GameObject(*this, scene, std::move(name))));
    objects_.back()->creationOrder_ = ++objectsMade_;
    return *objects_.back();
}

GameObject& World::Instantiate(const Template& tmpl, const Vector3& position,
                               const Quaternion& rotation, Transform* parent, Scene& scene) {
    // This outer scope keeps the inner Instantiate's scope from reaching depth 0, so Awake already
    // sees the final rotation.
    BuildScope scope(*this);
    GameObject& go = Instantiate(tmpl, position, parent, scene);
    go.transform().SetRotation(rotation);
    return go;
}

GameObject& World::Instantiate(const Template& tmpl, const Vector3& position, Transform* parent,
                               Scene& scene) {
    BuildScope scope(*this);
    GameObject& go = CreateObject(tmpl.name(), parent ? parent->gameObject().scene() : scene);
    tmpl.BuildInto(go);
    // Parenting comes first because `position` is a world position: attaching with the local
    // values kept would shift one set earlier.
    if (parent) go.transform().SetParent(parent, false);
    go.transform().SetPosition(position);
    return go;
}

World::BuildScope::BuildScope(World& w) : world_(w) {
    ++world_.buildDepth_;
}

World::BuildScope::~BuildScope() {
    // Scopes nest, and only the outermost, taking the depth from 1 to 0, wakes what was queued.
    // building() is false by then, so a component added in an Awake wakes at once.
    if (--world_.buildDepth_ == 0) world_.FlushPendingWakes();
}

void World::FlushPendingWakes() {
    // Swap out: components woken here may open scopes of their own and queue more.
    for (int round = 0; round < kMaxRounds && !pendingWakes_.empty(); ++round) {
        std::vector<Ref<Component>> batch;
        batch.swap(pendingWakes_);
        // A component on an inactive object leaves the queue without waking; ActivateComponent can
        // wake it later, since awoken_ is still false.
        for (const Ref<Component>& r : batch)
            if (Component* c = r.Get(); c && c->gameObject().activeInHierarchy()) Wake(*c);
    }
}

void World::OnComponentAttached(Component& c) {
    index_.Add(c);
    if (building()) {
        pendingWakes_.emplace_back(c);
        return;
    }
    if (c.gameObject().activeInHierarchy()) Wake(c);
}

// awoken_ is set before Awake so that a nested call cannot run it twice. The conditions are tested
// afterwards because Awake may disable the component, deactivate its object or request
// destruction.
void World::Wake(Component& c) {
    if (!c.awoken_) {
        c.awoken_ = true;
        c.Awake();
    }
    if (c.enabled_ && !c.enabledCalled_ && c.gameObject().activeInHierarchy() &&
        !c.destroyRequested()) {
        c.enabledCalled_ = true;
        c.OnEnable();
        Register(c);
        QueueStart(c);
    }
}

void World::ActivateComponent(Component& c) {
    if (!c.awoken_) {
        if (!building()) Wake(c);
        // During a build the pending wake list already holds it.
        return;
    }
    if (c.enabled_) EnableComponent(c);
}

void World::DeactivateComponent(Component& c) {
    DisableComponent(c);
}

void World::EnableComponent(Component& c) {
    if (c.enabledCalled_ || !c.awoken_) return;
    c.enabledCalled_ = true;
    c.OnEnable();
    Register(c);
    QueueStart(c);
}

// The flag and the list slots are cleared before OnDisable: if that callback enables the component
// again, the new registration is not wiped afterwards.
void World::DisableComponent(Component& c) {
    if (!c.enabledCalled_) return;
    c.enabledCalled_ = false;
    Unregister(c);
    c.OnDisable();
}

void World::OnComponentGone(Component& c) {
    index_.Remove(c);
}

void World::Register(Component& c) {
    for (int l = 0; l < 4; ++l) {
        if (!(c.callbackMask_ & kListBits[l]) || c.listIndex_[l] >= 0) continue;
        c.listIndex_[l] = static_cast<int>(lists_[l].size());
        lists_[l].push_back(&c);
    }
}

void World::Unregister(Component& c) {
    for (int l = 0; l < 4; ++l) {
        int i = c.listIndex_[l];
        if (i < 0) continue;
        // The slot is emptied, not erased: erasing would shift later entries under a running
        // Dispatch and make their listIndex_ values wrong.
        lists_[l][static_cast<size_t>(i)] = nullptr;
        c.listIndex_[l] = -1;
        listDirty_[l] = true;
    }
}

// Closes the gaps and keeps the call order: [A, null, B] becomes [A, B], and B's listIndex_ drops
// from 2 to 1. During a pass it does nothing, and the dirty flag stays set for the Compact that
// ends the pass.
void World::Compact(int l) {
    if (!listDirty_[l] || iterating_[l] > 0) return;
    auto& list = lists_[l];
    size_t out = 0;
    for (size_t i = 0; i < list.size(); ++i) {
        if (!list[i]) continue;
        list[out] = list[i];
        list[out]->listIndex_[l] = static_cast<int>(out);
        ++out;
    }
    list.resize(out);
    listDirty_[l] = false;
}

void World::QueueStart(Component& c) {
    if (c.started_ || c.startQueued_) return;
    c.startQueued_ = true;
    startQueue_.emplace_back(c);
}

void World::RunStarts() {
    // Starts queued by a Start go into the emptied startQueue_ and run in the next round of this
    // call. What is left after 64 rounds waits for the next call.
    for (int round = 0; round < kMaxRounds && !startQueue_.empty(); ++round) {
        startScratch_.clear();
        startScratch_.swap(startQueue_);
        for (const Ref<Component>& r : startScratch_) {
            Component* c = r.Get();
            if (!c) continue;
            c->startQueued_ = false;
            // A component disabled before its first frame starts when enabled again.
            if (c->started_ || !c->enabledCalled_) continue;
            c->started_ = true;
            c->Start();
        }
    }
}

template <class F>
void World::Dispatch(int l, F&& call) {
    Compact(l);
    ++iterating_[l];
    // Components registered during the pass are appended and first called next pass.
    const size_t count = lists_[l].size();
    for (size_t i = 0; i < count; ++i) {
        // Read by index each time, since a callback may register components and make the vector
        // reallocate. It is null if the component was unregistered earlier in the pass.
        Component* c = lists_[l][i];
        if (c && c->started_) call(*c);
    }
    --iterating_[l];
    Compact(l);
}

void World::RunFixedUpdate() {
    Dispatch(kListFixed, [](Component& c) { c.FixedUpdate(); });
}
void World::RunUpdate() {
    Dispatch(kListUpdate, [](Component& c) { c.Update(); });
}
void World::RunLateUpdate() {
    Dispatch(kListLate, [](Component& c) { c.LateUpdate(); });
}
void World::RunOnGUI() {
    Dispatch(kListGui, [](Component& c) { c.OnGUI(); });
}

template <class Fn>
void World::Broadcast(Fn&& fn) {
    // Sizes are read anew at each step because callbacks may add objects or components. Unlike
    // Dispatch, this does not test started_, so a component can hear of a pause before its Start.
    for (size_t i = 0; i < objects_.size(); ++i) {
        GameObject& go = *objects_[i];
        if (!go.activeInHierarchy() || go.destroyRequested()) continue;
        for (size_t k = 0; k < go.components_.size(); ++k) {
            Component& c = *go.components_[k];
            if (c.enabledCalled_) fn(c);
        }
    }
}

void World::BroadcastApplicationPause(bool paused) {
    Broadcast([paused](Component& c) { c.OnApplicationPause(paused); });
}

void World::BroadcastApplicationFocus(bool focused) {
    Broadcast([focused](Component& c) { c.OnApplicationFocus(focused); });
}

// `bit` must be exactly one of the kListBits values; a combination matches none and gives 0.
size_t World::componentCount(uint32_t bit) const {
    for (int l = 0; l < 4; ++l)
        if (kListBits[l] == bit)
            return static_cast<size_t>(std::count_if(lists_[l].begin(), lists_[l].end(),
                                                     [](Component* c) { return c != nullptr; }));
    return 0;
}

void World::Destroy(Object& target, float delay) {
    if (dynamic_cast<Transform*>(&target)) {
        Log::Error("Destroy: a Transform cannot be destroyed on its own; destroy its GameObject");
        return;
    }
    // Without a positive delay the due time is minus infinity, so the next ProcessDestroys takes
    // the target whatever `now` is. A delay of 2 at time 10 makes it due at 12, and a `now` of
    // exactly 12 is enough.
    double at = delay > 0.0f ? Time::time() + static_cast<double>(delay)
                             : -std::numeric_limits<double>::infinity();
    destroyQueue_.push_back({Ref<Object>(&target), at});
}

// Each round copies the due entries to the scratch list, moves later ones to the front of the
// queue and drops those whose target is gone. An undelayed Destroy made in a callback is then
// carried out in the next round.
void World::ProcessDestroys(double now) {
    for (int round = 0; round < kMaxRounds; ++round) {
        destroyScratch_.clear();
        size_t out = 0;
        for (size_t i = 0; i < destroyQueue_.size(); ++i) {
            PendingDestroy& d = destroyQueue_[i];
            if (!d.target) continue;
            if (d.at <= now) {
                destroyScratch_.push_back(d);
            } else {
                destroyQueue_[out++] = d;
            }
        }
        destroyQueue_.resize(out);
        if (destroyScratch_.empty()) break;
        for (PendingDestroy& d : destroyScratch_) {
            Object* o = d.target.Get();
            if (!o || o->destroyRequested()) continue;
            if (auto* go = dynamic_cast<GameObject*>(o))
                DestroyObjectNow(*go);
            else if (auto* c = dynamic_cast<Component*>(o))
                DestroyComponentNow(*c);
        }
    }
    if (objectsDirty_) {
        objectsDirty_ = false;
        std::erase_if(objects_,
                      [](const std::unique_ptr<GameObject>& go) { return go->destroyRequested(); });
    }
}

void World::DestroyImmediate(GameObject& go) {
    DestroyObjectNow(go);
    if (objectsDirty_) {
        objectsDirty_ = false;
        std::erase_if(objects_,
                      [](const std::unique_ptr<GameObject>& g) { return g->destroyRequested(); });
    }
}

// OnDisable comes first, then routines and invokes stop, then OnDestroy runs if the component was
// ever awoken. The index drops the pointer before the erase, which frees `c`.
void World::DestroyComponentNow(Component& c) {
    c.destroyRequested_ = true;
    DisableComponent(c);
    routines_.StopAll(c);
    invokes_.Cancel(c);
    if (c.awoken_) c.OnDestroy();
    index_.Remove(c);
    auto& comps = c.gameObject().components_;
    auto it = std::find_if(comps.begin(), comps.end(),
                           [&](const std::unique_ptr<Component>& p) { return p.get() == &c; });
    if (it != comps.end()) comps.erase(it);
}

// Works in phases over the whole subtree: mark, disable, then OnDestroy. Marking first makes a
// nested destroy of one of these objects return at once. The objects are not freed here;
// objectsDirty_ tells the callers to sweep them out.
void World::DestroyObjectNow(GameObject& root) {
    if (root.destroyRequested()) return;
    std::vector<GameObject*> all;
    std::vector<GameObject*> stack{&root};
    while (!stack.empty()) {
        GameObject* go = stack.back();
        stack.pop_back();
        if (go->destroyRequested_) continue;
        go->destroyRequested_ = true;
        all.push_back(go);
        for (Transform* child : go->transform().children()) stack.push_back(&child->gameObject());
    }
    for (GameObject* go : all) {
        for (auto& c : go->components_) {
            c->destroyRequested_ = true;
            DisableComponent(*c);
            routines_.StopAll(*c);
            invokes_.Cancel(*c);
        }
    }
    for (GameObject* go : all)
        for (size_t i = 0; i < go->components_.size(); ++i)
            if (go->components_[i]->awoken_) go->components_[i]->OnDestroy();
    // Only the root leaves its parent, which may live on; the links below it join objects that are
    // going too.
    root.transform().DetachFromParent();
    objectsDirty_ = true;
}

// A bare name matches an object at any depth, while a path starts at a root: "HUD/Icon/Glow" needs
// a root called HUD, whose Transform looks up "Icon/Glow". If that fails, later roots of the same
// name are tried.
GameObject* World::Find(std::string_view path) const {
    size_t slash = path.find('/');
    std::string_view first = path.substr(0, slash);
    for (const auto& go : objects_) {
        if (go->destroyRequested() || !go->activeInHierarchy()) continue;
        if (slash == std::string_view::npos) {
            if (go->name() == path) return go.get();
        } else if (!go->transform().parent() && go->name() == first) {
            Transform* t = go->transform().Find(path.substr(slash + 1));
            if (t && t->gameObject().activeInHierarchy()) return &t->gameObject();
        }
    }
    return nullptr;
}

GameObject* World::FindWithTag(std::string_view tag) const {
    for (const auto& go : objects_)
        if (!go->destroyRequested() && go->activeInHierarchy() && go->tag() == tag) return go.get();
    return nullptr;
}

std::vector<GameObject*> World::FindGameObjectsWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    for (const auto& go : objects_)
        if (!go->destroyRequested() && go->activeInHierarchy() && go->tag() == tag)
            out.push_back(go.get());
    return out;
}

void World::DestroySceneObjects(const Scene& scene) {
    // Refs, not pointers: destroying one root frees its children, which may come
    // later in the object list.
    std::vector<Ref<GameObject>> roots;
    for (const auto& go : objects_)
        if (&go->scene() == &scene && !go->destroyRequested() && !go->transform().parent())
            roots.emplace_back(*go);
    // Checked again because the callbacks of one root may have destroyed another.
    for (const Ref<GameObject>& r : roots)
        if (GameObject* go = r.Get(); go && !go->destroyRequested()) DestroyImmediate(*go);
}

std::vector<GameObject*> World::ObjectsOfScene(const Scene& scene) const {
    std::vector<GameObject*> out;
    for (const auto& go : objects_)
        if (&go->scene() == &scene && !go->destroyRequested()) out.push_back(go.get());
    return out;
}

}  // namespace engine
