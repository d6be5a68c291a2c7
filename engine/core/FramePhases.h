// FramePhases: where the main thread's last frame went, phase by phase, in wall-clock
// milliseconds. The engine fills it every frame (a clock read per phase, no allocation);
// benchmarks and the run's report read it to say which part of a slow frame was slow.
#pragma once

#include <array>
#include <cstddef>

namespace engine {

enum class FramePhase : unsigned char {
    Begin,       // pause and focus changes, the subsystems' BeginFrame (input, window)
    Starts,      // Start of components created since the last frame
    FixedSteps,  // FixedUpdate and the physics steps
    Update,      // Update, with the Starts of objects the fixed steps created
    Routines,    // routines, delayed calls and the main-thread queue
    LateUpdate,  // animation, LateUpdate, tweens
    Gui,         // the OnGUI pass
    Render,      // planning, drawing and presenting
    EndOfFrame,  // destroys, scene loads, the subsystems' EndFrame
};

struct FramePhases {
    static constexpr std::size_t kCount = static_cast<std::size_t>(FramePhase::EndOfFrame) + 1;
    std::array<double, kCount> ms{};

    double operator[](FramePhase p) const { return ms[static_cast<std::size_t>(p)]; }
    double Total() const {
        double sum = 0.0;
        for (double v : ms) sum += v;
        return sum;
    }
    // A short lower-case name for reports ("fixedSteps").
    static const char* Name(FramePhase p);
};

}  // namespace engine
