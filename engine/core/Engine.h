// Engine: the runtime of one run of the game: the world of objects, scenes, time,
// platform facts and the subsystems, advanced one frame at a time.
#pragma once

#include <functional>
#include <memory>
#include <typeindex>
#include <vector>

#include "engine/core/FramePhases.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Subsystem.h"
#include "engine/core/World.h"
#include "engine/platform/Platform.h"
#include "engine/util/Config.h"

namespace engine {

class Engine {
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The engine of this run. Game code reaches it through the static helpers
    // (Time, Input, Physics, ...); engine code is handed what it needs.
    static Engine& Current();
    static Engine* TryCurrent();

    World& world() { return world_; }
    SceneManager& scenes() { return scenes_; }
    Platform& platform() { return platform_; }
    // The run's settings: built-in values, the --config file and the player's own
    // settings laid over each other by the app before the first scene loads.
    // Components read what they need with a default (config().GetBool("hud.showWind", true)).
    Config& config() { return config_; }
    // Results of work done on other threads, run on the main loop after the delayed
    // calls of each frame. Shared so a late worker never posts into freed memory.
    const std::shared_ptr<MainThreadQueue>& mainThreadQueue() const { return mainThread_; }

    // Advances one frame by `realSeconds` of real time (scaled by timeScale for game
    // time). Frame order: input, fixed steps, Update, routines and delayed calls, the
    // main-thread queue, LateUpdate, tweens, GUI, render, end-of-frame destroys, pending scene
    // load.
    void Frame(double realSeconds);
    // Where the main thread's time went in the last frame (wall clock, by phase).
    const FramePhases& lastFramePhases() const { return phases_; }

    // The subsystem of type T, created on first use (T is constructed from Engine&).
    template <class T>
    T& Get();
    template <class T>
    T* Find() const;
    // Adds a subsystem; later ones run after earlier ones in every phase.
    template <class T>
    T& Add(std::unique_ptr<T> subsystem);

    void Quit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }

private:
    Platform platform_;
    Config config_;
    World world_;
    SceneManager scenes_;
    std::shared_ptr<MainThreadQueue> mainThread_ = std::make_shared<MainThreadQueue>();
    struct Slot {
        std::type_index type;
        std::unique_ptr<Subsystem> subsystem;
    };
    std::vector<Slot> subsystems_;
    bool quitRequested_ = false;
    void RescaleLeftover(float timeScale);
    double fixedAccumulator_ = 0.0;  // scaled seconds not yet simulated by fixed steps
    float leftoverScale_ = 0.0f;     // the time scale those seconds were scaled by
    FramePhases phases_;
    Engine* previous_ = nullptr;
};

template <class T>
T* Engine::Find() const {
    for (const Slot& s : subsystems_)
        if (s.type == std::type_index(typeid(T))) return static_cast<T*>(s.subsystem.get());
    return nullptr;
}

template <class T>
T& Engine::Add(std::unique_ptr<T> subsystem) {
    T& ref = *subsystem;
    subsystems_.push_back({std::type_index(typeid(T)), std::move(subsystem)});
    return ref;
}

template <class T>
T& Engine::Get() {
    if (T* t = Find<T>()) return *t;
    return Add(std::make_unique<T>(*this));
}

// --- Object helpers on the running engine -------------------------------------
void Destroy(Object& target, float delay = 0.0f);
void DontDestroyOnLoad(GameObject& go);
GameObject& Instantiate(const Template& tmpl, const Vector3& position, const Quaternion& rotation,
                        Transform* parent = nullptr);
GameObject& Instantiate(const Template& tmpl);
// A copy at `position` that keeps the rotation its recipe gives it.
GameObject& Instantiate(const Template& tmpl, const Vector3& position);
template <class T>
T* FindObjectOfType(bool includeInactive = false) {
    return Engine::Current().world().FindObjectOfType<T>(includeInactive);
}
template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
    return Engine::Current().world().FindObjectsOfType<T>(includeInactive);
}

}  // namespace engine
