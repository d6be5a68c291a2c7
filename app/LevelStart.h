// LevelStart: `--menu --level N` chooses level N on the menu as a player would (the
// three-second wait, the background load with held activation) and times the start
// for the run's report: from the end of the wait to the end of the hunting scene's
// first frame, in wall-clock milliseconds, and that first frame alone (in a window it
// carries the first upload of the scene's meshes and textures).
#pragma once

#include <chrono>
#include <optional>

#include <nlohmann/json_fwd.hpp>

#include "app/AppOptions.h"
#include "engine/core/Ref.h"

namespace engine {
class Engine;
}
class MainMenu;

namespace ridgeline {

class LevelStart {
public:
    using Clock = std::chrono::steady_clock;

    explicit LevelStart(const AppOptions& options);

    // Before every frame: once the menu has had its first frame, the level is chosen.
    void BeforeFrame(engine::Engine& engine);
    // After every frame, with the time it ended.
    void AfterFrame(engine::Engine& engine, Clock::time_point end);
    // Adds "levelStart" to the report when the run chose a level on the menu.
    void AddToReport(nlohmann::json& report) const;

private:
    const AppOptions& options_;
    engine::Ref<MainMenu> menu_;
    bool chosen_ = false;
    std::optional<Clock::time_point> waitEnded_;
    std::optional<Clock::time_point> huntBuilt_;  // the frame that built the hunting scene
    std::optional<double> afterWaitMs_;
    std::optional<double> firstFrameMs_;  // the hunting scene's first frame alone
};

}  // namespace ridgeline
