// QualitySetting: the run's graphics setting. Reads `render.quality` ("Low",
// "Medium", "High", "Auto"; Auto when unset) and the older keys that still win over
// a preset (`render.shadows`, `render.shadowMapSize`, `window.msaa`,
// `render.smoothEdges`, `render.antiAliasing`) into the
// renderer's GraphicsQuality at start and again whenever the settings screen
// changes the run's settings; counts the frames on time; adds it all to the report.
#pragma once

#include <cstdint>
#include <memory>

#include <nlohmann/json_fwd.hpp>

namespace engine {
class Config;
class GraphicsQuality;
class RenderSubsystem;
}  // namespace engine

namespace ridgeline {

class QualitySetting {
public:
    QualitySetting(engine::RenderSubsystem& render, const engine::Config& config);
    ~QualitySetting();

    // After every frame: its own work (how long it took, less any wait for the
    // display under vsync), the display's interval, and the time since the first
    // frame began, all in milliseconds.
    void AfterFrame(double workMs, double intervalMs, double sinceFirstFrameMs);
    // Adds "graphics" and "framesOnTimeShare" (the share of frames after the first
    // second whose own work took no longer than the display's interval).
    void AddToReport(nlohmann::json& report) const;

    const engine::GraphicsQuality& quality() const { return *quality_; }

    // Frames of the first second are start-up and are not counted as on time or late.
    static constexpr double kFirstSecondMs = 1000.0;

private:
    void Read();

    const engine::Config& config_;
    std::unique_ptr<engine::GraphicsQuality> quality_;
    uint64_t seenChanges_ = 0;
    int64_t counted_ = 0, onTime_ = 0;
    double intervalMs_ = 1000.0 / 60.0;
};

}  // namespace ridgeline
