// Time: the frame clock the game reads (scaled and real time, fixed step, frame count).
// The Engine owns the values and advances them once per frame; the clock source is
// injected, so tests step frames by explicit amounts.
#pragma once

#include <cstdint>

namespace engine {

namespace detail {
struct TimeState {
    float deltaTime = 0.0f;
    float unscaledDeltaTime = 0.0f;
    double time = 0.0;
    double fixedTime = 0.0;
    double unscaledTime = 0.0;
    double realtimeSinceStartup = 0.0;
    uint64_t frameCount = 0;
    float timeScale = 1.0f;
    bool held = false;
    float fixedDeltaTime = 0.02f;
    float maximumDeltaTime = 1.0f / 3.0f;
    int targetFrameRate = -1;
    bool inFixedStep = false;
};
}  // namespace detail

class Time {
public:
    // Scaled seconds of the current frame; inside FixedUpdate the fixed step.
    static float deltaTime() { return s_.inFixedStep ? s_.fixedDeltaTime : s_.deltaTime; }
    static float unscaledDeltaTime() { return s_.unscaledDeltaTime; }
    // Scaled seconds since start; inside FixedUpdate the time of the fixed step.
    static double time() { return s_.inFixedStep ? s_.fixedTime : s_.time; }
    static double fixedTime() { return s_.fixedTime; }
    static double unscaledTime() { return s_.unscaledTime; }
    static double realtimeSinceStartup() { return s_.realtimeSinceStartup; }
    static uint64_t frameCount() { return s_.frameCount; }

    // 0 pauses scaled time (and with it fixed steps, scaled waits and tweens).
    static float timeScale() { return s_.timeScale; }
    static void SetTimeScale(float scale) { s_.timeScale = scale < 0.0f ? 0.0f : scale; }

    // While held, the game's time stands still as under a time scale of 0 (fixed steps,
    // scaled waits, delayed calls, tweens) and every sound is paused, but timeScale keeps
    // its value: a pause or a slow motion the game set, or sets meanwhile, is what goes
    // on when the hold ends. It is what a phone does to an app under a full-screen ad.
    static bool held() { return s_.held; }
    static void SetHeld(bool held) { s_.held = held; }

    // Length of one physics step in scaled seconds; 0.02 by default. Values below
    // 0.0001 are raised to it so a careless write cannot stall the frame.
    static float fixedDeltaTime() { return s_.fixedDeltaTime; }
    static void SetFixedDeltaTime(float dt) { s_.fixedDeltaTime = dt < 0.0001f ? 0.0001f : dt; }

    // Longest frame the simulation accepts; a longer real frame is simulated as this long.
    static float maximumDeltaTime() { return s_.maximumDeltaTime; }
    static void SetMaximumDeltaTime(float dt) { s_.maximumDeltaTime = dt; }

    // Frames per second the main loop aims for; -1 or 0 runs as fast as it can.
    static int targetFrameRate() { return s_.targetFrameRate; }
    static void SetTargetFrameRate(int fps) { s_.targetFrameRate = fps; }

    static bool inFixedStep() { return s_.inFixedStep; }

private:
    friend class Engine;
    using State = detail::TimeState;
    static State s_;
};

inline detail::TimeState Time::s_{};

}  // namespace engine
