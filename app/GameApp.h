// GameApp: one run of the game: sets up the engine (window or headless), opens
// the first scene, runs the main loop and reports.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>

#include "app/AppOptions.h"
#include "app/Autoplay.h"
#include "app/LevelStart.h"
#include "app/MemoryReport.h"
#include "app/QualitySetting.h"
#include "app/StartupTimer.h"
#include "app/StatusFile.h"
#include "engine/base/Result.h"
#include "engine/util/PercentileHistogram.h"

namespace engine {
class Engine;
class RenderSubsystem;
}  // namespace engine

namespace ridgeline {

class GameApp {
public:
    using Clock = std::chrono::steady_clock;

    // `startup` was started first thing in main.
    GameApp(AppOptions options, StartupTimer startup);
    // The process exit status: 0 after a normal run, 1 when the window or the
    // renderer cannot start.
    int Run();

    // The level and rifle asked for on the command line, for the hunting scene.
    const AppOptions& options() const { return options_; }

private:
    int Loop(engine::Engine& engine);
    // --screenshot: a file, or "-" for standard output.
    engine::Result<void> SaveScreenshot(engine::RenderSubsystem& render) const;
    void PrintReport(engine::Engine& engine) const;

    AppOptions options_;
    StartupTimer startup_;
    // Fixed size: a run of any length keeps its memory flat.
    engine::PercentileHistogram frameMs_;
    double simulatedSeconds_ = 0.0;
    double slowMotionSeconds_ = 0.0;  // real seconds of frames run slower than normal
    Autoplay autoplay_{options_};
    LevelStart levelStart_{options_};
    MemoryReport memory_;
    StatusFile status_{options_};
    std::unique_ptr<QualitySetting> quality_;
    engine::RenderSubsystem* render_ = nullptr;
    bool vsync_ = false;
    double intervalMs_ = 1000.0 / 60.0;  // the display's
    std::optional<Clock::time_point> firstFrame_;
};

}  // namespace ridgeline
