#include "engine/core/Engine.h"

#include <algorithm>
#include <cassert>
#include <chrono>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace engine {
namespace {
Engine* g_current = nullptr;
// Fixed steps in one frame are capped so a slow frame cannot snowball; the time
// beyond the cap is dropped, as a player would rather see a hitch than a freeze.
constexpr int kMaxFixedStepsPerFrame = 24;
}  // namespace

Engine::Engine() : scenes_(world_), previous_(g_current) {
    g_current = this;
    Time::s_ = Time::State{};
}

Engine::~Engine() {
    // Subsystems may reference objects (physics bodies of colliders): objects go first.
    world_.routines().Clear();
    world_.invokes().Clear();
    mainThread_->Clear();
    world_.DestroySceneObjects(scenes_.activeScene());
    world_.DestroySceneObjects(scenes_.keptScene());
    while (!subsystems_.empty()) subsystems_.pop_back();
    g_current = previous_;
}

Engine& Engine::Current() {
    assert(g_current && "Engine::Current: no engine is running; create an engine::Engine first");
    return *g_current;
}

Engine* Engine::TryCurrent() {
    return g_current;
}

void Engine::Frame(double realSeconds) {
    Time::State& t = Time::s_;
    if (realSeconds < 0.0) realSeconds = 0.0;
    ++t.frameCount;
    t.unscaledDeltaTime = static_cast<float>(realSeconds);
    t.unscaledTime += realSeconds;
    t.realtimeSinceStartup += realSeconds;
    double simulated = std::min(realSeconds, static_cast<double>(t.maximumDeltaTime));
    t.deltaTime = t.held ? 0.0f : static_cast<float>(simulated * t.timeScale);
    t.time += t.deltaTime;

    // One clock read per phase boundary: cheap enough to leave on in every build.
    using Clock = std::chrono::steady_clock;
    Clock::time_point mark = Clock::now();
    auto lap = [&](FramePhase phase) {
        const Clock::time_point now = Clock::now();
        phases_.ms[static_cast<size_t>(phase)] =
            std::chrono::duration<double, std::milli>(now - mark).count();
        mark = now;
    };

    bool paused = false;
    while (platform_.PollPauseChange(paused)) world_.BroadcastApplicationPause(paused);
    bool focused = true;
    while (platform_.PollFocusChange(focused)) world_.BroadcastApplicationFocus(focused);

    for (Slot& s : subsystems_) s.subsystem->BeginFrame();
    lap(FramePhase::Begin);
    world_.RunStarts();
    lap(FramePhase::Starts);

    RescaleLeftover(t.timeScale);
    fixedAccumulator_ += t.deltaTime;
    int steps = 0;
    // A tiny tolerance so that 0.02 accumulated from floats still makes its step.
    while (fixedAccumulator_ + 1e-7 >= t.fixedDeltaTime && steps < kMaxFixedStepsPerFrame) {
        const float dt = t.fixedDeltaTime;
        t.inFixedStep = true;
        t.fixedTime += dt;
        world_.RunFixedUpdate();
        for (Slot& s : subsystems_) s.subsystem->FixedStep(dt);
        t.inFixedStep = false;
        fixedAccumulator_ -= dt;
        ++steps;
        RescaleLeftover(t.timeScale);  // a step may start or end a slow motion
    }
    if (steps == kMaxFixedStepsPerFrame || fixedAccumulator_ < 0.0) fixedAccumulator_ = 0.0;
    lap(FramePhase::FixedSteps);

    world_.RunStarts();
    world_.RunUpdate();
    lap(FramePhase::Update);
    world_.routines().Process();
    world_.invokes().Process(Time::time());
    mainThread_->Drain();
    lap(FramePhase::Routines);
    for (Slot& s : subsystems_) s.subsystem->PreLateUpdate();
    world_.RunLateUpdate();
    for (Slot& s : subsystems_) s.subsystem->PostLateUpdate();
    lap(FramePhase::LateUpdate);
    for (Slot& s : subsystems_) s.subsystem->BeginGui();
    world_.RunOnGUI();
    for (Slot& s : subsystems_) s.subsystem->EndGui();
    lap(FramePhase::Gui);
    for (Slot& s : subsystems_) s.subsystem->Render();
    lap(FramePhase::Render);
    world_.ProcessDestroys(Time::time());
    scenes_.ProcessPendingLoads();
    for (Slot& s : subsystems_) s.subsystem->EndFrame();
    lap(FramePhase::EndOfFrame);
}

void Engine::RescaleLeftover(float timeScale) {
    // The time not yet simulated was scaled by the time scale of the frames it came
    // from. When a slow motion changes the scale (and with it the step, as slowed games
    // do), the remainder is real time already lived, so it is scaled anew: left as it
    // was, a switch to a fiftieth of the speed would run fifty of the new, shorter
    // steps at once, in one long frame, with the bullet jumping ahead on screen.
    // A pause (scale 0) keeps the remainder as it is for the scale that follows.
    if (!(timeScale > 0.0f)) return;
    if (leftoverScale_ > 0.0f && timeScale != leftoverScale_)
        fixedAccumulator_ *= static_cast<double>(timeScale) / static_cast<double>(leftoverScale_);
    leftoverScale_ = timeScale;
}

void Destroy(Object& target, float delay) {
    Engine::Current().world().Destroy(target, delay);
}

void DontDestroyOnLoad(GameObject& go) {
    Engine::Current().scenes().DontDestroyOnLoad(go);
}

GameObject& Instantiate(const Template& tmpl, const Vector3& position, const Quaternion& rotation,
                        Transform* parent) {
    Engine& e = Engine::Current();
    return e.world().Instantiate(tmpl, position, rotation, parent, e.scenes().activeScene());
}

GameObject& Instantiate(const Template& tmpl) {
    return Instantiate(tmpl, math::kZero, math::kIdentity, nullptr);
}

GameObject& Instantiate(const Template& tmpl, const Vector3& position) {
    Engine& e = Engine::Current();
    return e.world().Instantiate(tmpl, position, nullptr, e.scenes().activeScene());
}

}  // namespace engine
