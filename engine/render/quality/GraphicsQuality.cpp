#include "engine/render/quality/GraphicsQuality.h"

#include <algorithm>

#include "engine/render/RenderSubsystem.h"
#include "engine/util/Log.h"

namespace engine {

GraphicsQuality::GraphicsQuality(RenderSubsystem& render) : render_(render) {}

QualityLevel GraphicsQuality::AutoLevel(const RendererFacts& facts) {
    if (!facts.drawsPixels || !facts.software) return QualityLevel::High;
    // On a software rasteriser every pixel is paid on the CPU: 8 threads carry the
    // shadows and the edge filter at the display's rate (the governor trims the
    // resolution for the rest); fewer do not.
    return facts.threads >= 8 ? QualityLevel::Medium : QualityLevel::Low;
}

float GraphicsQuality::AutoScale(const RendererFacts& facts) {
    const float preset = QualityPreset::For(AutoLevel(facts)).resolutionScale;
    // The first seconds of a level are its dearest (every animal in view, the first
    // draws of each state): started at the window's size, the governor spent them
    // stepping down through late frames.
    if (!facts.drawsPixels || !facts.software) return preset;
    return std::min(preset, kSoftwareStartScale);
}

bool GraphicsQuality::governed() const {
    return choice_ == QualityChoice::Auto && render_.backend().drawsPixels();
}

void GraphicsQuality::Choose(QualityChoice choice, const Overrides& overrides) {
    choice_ = choice;
    overrides_ = overrides;
    switch (choice) {
        case QualityChoice::Low:
            level_ = QualityLevel::Low;
            break;
        case QualityChoice::Medium:
            level_ = QualityLevel::Medium;
            break;
        case QualityChoice::High:
            level_ = QualityLevel::High;
            break;
        case QualityChoice::Auto:
            level_ = AutoLevel(render_.backend().facts());
            break;
    }
    scale_ = choice == QualityChoice::Auto ? AutoScale(render_.backend().facts())
                                           : QualityPreset::For(level_).resolutionScale;
    governor_.Reset(scale_);
    settledMs_ = 0.0;
    if (frames_ == 0) {
        startLevel_ = level_;
        figures_ = {scale_, scale_, scale_, scale_, scale_, 0};
    } else if (scale_ != figures_.end) {
        ++figures_.changes;
        figures_.lowest = std::min(figures_.lowest, scale_);
        figures_.highest = std::max(figures_.highest, scale_);
        figures_.end = scale_;
    }
    Apply();
}

AntiAliasing GraphicsQuality::antiAliasing() const {
    const AntiAliasing aa = QualityPreset::For(level_).antiAliasing;
    if (overrides_.smoothEdges == false) return AntiAliasing::None;
    if (overrides_.antiAliasing) return *overrides_.antiAliasing;
    const bool multisampled = aa == AntiAliasing::Multisample2 || aa == AntiAliasing::Multisample4;
    if (multisampled && overrides_.multisampling == false) return AntiAliasing::None;
    return aa;
}

int GraphicsQuality::shadowMapSize() const {
    return overrides_.shadowMapSize.value_or(QualityPreset::For(level_).shadowMapSize);
}

void GraphicsQuality::Apply() {
    const QualityPreset& p = QualityPreset::For(level_);
    FramePlanner& planner = render_.planner();
    planner.SetShadowMapSize(shadowMapSize());
    planner.SetFarDetail(p.farDetail);
    planner.SetSmallDetailDistance(p.grassDistance);
    render_.backend().SetPicture(
        {.antiAliasing = antiAliasing(), .resolutionScale = scale_, .cloudPattern = p.cloudDetail});
}

void GraphicsQuality::AddFrame(double frameMs, double intervalMs) {
    ++frames_;
    scaleSum_ += scale_;
    figures_.mean = static_cast<float>(scaleSum_ / static_cast<double>(frames_));
    if (!governed() || frameMs > kLongestJudgedMs) return;
    if (settledMs_ < kSettleMs) {
        settledMs_ += frameMs;
        return;
    }
    const FrameGovernor::Verdict verdict = governor_.Add(frameMs, intervalMs);
    if (verdict == FrameGovernor::Verdict::Hold) return;
    if (verdict == FrameGovernor::Verdict::StepDown) {
        if (level_ == QualityLevel::Low) return;  // nothing cheaper: the scale stays at its floor
        level_ = QualityPreset::Lower(level_);
        Log::Info("graphics: frames still late at the lowest scale; down to the {} preset",
                  QualityPreset::For(level_).name);
        // The scale stays where it was; the cheaper preset gives it room to rise again.
        governor_.Reset(scale_);
        settledMs_ = 0.0;
    } else {
        scale_ = governor_.scale();
        ++figures_.changes;
    }
    figures_.lowest = std::min(figures_.lowest, scale_);
    figures_.highest = std::max(figures_.highest, scale_);
    figures_.end = scale_;
    Apply();
}

}  // namespace engine
