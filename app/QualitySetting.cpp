/*
 * Applies the configured graphics quality to the renderer and tallies how many frames were on
 * time. The constructor reads the config once; after that AfterFrame polls a process-wide change
 * counter, reads again when the wanted quality differs from the one in force, and hands the
 * frame's timings on to GraphicsQuality. The config is held by reference and consulted during the
 * run, so it must outlive this object.
 */
#include "app/QualitySetting.h"

#include <mutex>
#include <nlohmann/json.hpp>

#include "engine/render/RenderSubsystem.h"
#include "engine/render/quality/GraphicsQuality.h"
#include "engine/util/Config.h"
#include "engine/util/Log.h"
#include "game/core/PlayerSettings.h"

namespace ridgeline {
namespace {

// Counts the settings screen's changes. One listener for the whole process: the
// event outlives any one run, and nothing removes its listeners.
uint64_t& SettingsChanges() {
    // Both statics live as long as the process, so the listener stays valid after a QualitySetting
    // is gone, and a second one does not make each change count twice.
    static uint64_t changes = 0;
    static std::once_flag listening;
    std::call_once(listening, [] { PlayerSettings::Changed().AddListener([] { ++changes; }); });
    return changes;
}

}  // namespace

QualitySetting::QualitySetting(engine::RenderSubsystem& render, const engine::Config& config)
    : config_(config), quality_(std::make_unique<engine::GraphicsQuality>(render)) {
    // Starts from the current count, so that changes made before this object existed do not cause
    // another read.
    seenChanges_ = SettingsChanges();
    Read();
}

QualitySetting::~QualitySetting() = default;

void QualitySetting::Read() {
    const std::string text = config_.GetString("render.quality", "Auto");
    std::optional<engine::QualityChoice> choice = engine::ParseQualityChoice(text);
    if (!choice) {
        engine::Log::Error("config '{}': 'render.quality' is \"{}\"; use Low, Medium, High or "
                           "Auto; using Auto",
                           config_.Source(), text);
        choice = engine::QualityChoice::Auto;
    }
    // A key missing from the config leaves its field unset, and the preset's value stands.
    engine::GraphicsQuality::Overrides overrides;
    // Shadows switched off win over a size: with `render.shadows` false and a size of 4096 the
    // override is 0. `render.shadows` set to true overrides nothing by itself.
    if (config_.Has("render.shadows") && !config_.GetBool("render.shadows", true))
        overrides.shadowMapSize = 0;
    else if (config_.Has("render.shadowMapSize"))
        overrides.shadowMapSize = config_.GetInt("render.shadowMapSize", 2048);
    if (config_.Has("window.msaa")) overrides.multisampling = config_.GetBool("window.msaa", true);
    if (config_.Has("render.smoothEdges"))
        overrides.smoothEdges = config_.GetBool("render.smoothEdges", true);
    if (config_.Has("render.antiAliasing")) {
        const std::string aa = config_.GetString("render.antiAliasing", "");
        overrides.antiAliasing = engine::ParseAntiAliasing(aa);
        if (!overrides.antiAliasing)
            engine::Log::Error("config '{}': 'render.antiAliasing' is \"{}\"; use \"none\", "
                               "\"edge filter\", \"2x multisampling\" or \"4x multisampling\"; "
                               "the preset's is kept",
                               config_.Source(), aa);
    }
    quality_->Choose(*choice, overrides);
}

void QualitySetting::AfterFrame(double workMs, double intervalMs, double sinceFirstFrameMs) {
    // Comparing counts folds several changes between two frames into one check.
    if (const uint64_t changes = SettingsChanges(); changes != seenChanges_) {
        seenChanges_ = changes;
        const std::string wanted = config_.GetString("render.quality", "Auto");
        // The event fires for other settings too, so the config is applied again only if the
        // quality differs. A name that does not parse compares as different, and Read then reports
        // it and falls back to Auto.
        if (auto choice = engine::ParseQualityChoice(wanted); choice != quality_->choice()) Read();
    }
    intervalMs_ = intervalMs;
    quality_->AddFrame(workMs, intervalMs);
    // Start-up frames have already reached GraphicsQuality above; only the on-time tally leaves
    // them out.
    if (sinceFirstFrameMs < kFirstSecondMs) return;
    ++counted_;
    // Under vsync a frame whose own work fits the interval made its refresh.
    if (workMs <= intervalMs) ++onTime_;
}

void QualitySetting::AddToReport(nlohmann::json& report) const {
    const engine::GraphicsQuality& q = *quality_;
    const engine::GraphicsQuality::ScaleFigures& s = q.scaleFigures();
    // "quality" is the choice and can be Auto, while "preset" names the level in use.
    report["graphics"] = {
        {"quality", engine::QualityChoiceName(q.choice())},
        {"preset", engine::QualityPreset::For(q.level()).name},
        {"startPreset", engine::QualityPreset::For(q.startLevel()).name},
        {"antiAliasing", engine::AntiAliasingName(q.antiAliasing())},
        {"shadowMapSize", q.shadowMapSize()},
        {"resolutionScale",
         {{"start", s.start},
          {"lowest", s.lowest},
          {"highest", s.highest},
          {"mean", s.mean},
          {"end", s.end},
          {"changes", s.changes}}},
    };
    report["displayIntervalMs"] = intervalMs_;
    // 570 frames on time out of 600 give 0.95; a run that ended within the first second gives null
    // instead of dividing by zero.
    report["framesOnTimeShare"] =
        counted_ > 0 ? nlohmann::json(static_cast<double>(onTime_) / static_cast<double>(counted_))
                     : nlohmann::json(nullptr);
}

}  // namespace ridgeline
