// GraphicsQuality: the graphics setting at work. A chosen preset is applied as it
// stands; Auto starts from the preset the renderer can carry (a GPU: High; a
// software rasteriser: by its threads) and lets the FrameGovernor hold the frame
// rate by the scene's resolution, stepping down a preset when the lowest scale is
// not enough. It sets the planner (shadows, far detail, grass) and the backend
// (smooth edges, resolution, clouds), and keeps the figures a report gives.
#pragma once

#include <optional>

#include "engine/render/RenderBackend.h"
#include "engine/render/quality/FrameGovernor.h"
#include "engine/render/quality/QualityPreset.h"

namespace engine {

class RenderSubsystem;

class GraphicsQuality {
public:
    // Older settings that still win over the preset where a run gives them.
    struct Overrides {
        std::optional<int> shadowMapSize;          // 0: no shadows
        std::optional<bool> multisampling;         // false: a multisampling preset smooths no edges
        std::optional<bool> smoothEdges;           // false: no preset smooths edges
        std::optional<AntiAliasing> antiAliasing;  // this way of smoothing whatever the preset
    };

    // The scale over the run, frame by frame, since the start.
    struct ScaleFigures {
        float start = 1.0f, lowest = 1.0f, highest = 1.0f, mean = 1.0f, end = 1.0f;
        int changes = 0;
    };

    explicit GraphicsQuality(RenderSubsystem& render);

    // Applies the choice at once (the settings screen changes it mid-run).
    void Choose(QualityChoice choice, const Overrides& overrides = {});
    // One frame's own cost and the display's interval, in milliseconds.
    void AddFrame(double frameMs, double intervalMs);

    QualityChoice choice() const { return choice_; }
    QualityLevel level() const { return level_; }
    QualityLevel startLevel() const { return startLevel_; }
    float scale() const { return scale_; }
    const ScaleFigures& scaleFigures() const { return figures_; }
    // What the preset's smoothing turned into after the overrides.
    AntiAliasing antiAliasing() const;
    int shadowMapSize() const;

    // The preset Auto starts from on such a renderer: High on a GPU or headless; on a
    // software rasteriser Medium with 8 threads or more, else Low.
    static QualityLevel AutoLevel(const RendererFacts& facts);
    // The scale Auto starts that preset at: on a software rasteriser below the
    // window's, where the governor finds room sooner than it finds late frames.
    static float AutoScale(const RendererFacts& facts);
    static constexpr float kSoftwareStartScale = 0.7f;

    // Frames of the first second after a start or a change of preset are not judged:
    // they carry the driver's first compiles and uploads.
    static constexpr double kSettleMs = 1000.0;
    // A frame longer than this (a scene load, a dragged window) is not judged either.
    static constexpr double kLongestJudgedMs = 250.0;

private:
    void Apply();
    bool governed() const;

    RenderSubsystem& render_;
    QualityChoice choice_ = QualityChoice::Auto;
    Overrides overrides_;
    QualityLevel level_ = QualityLevel::High, startLevel_ = QualityLevel::High;
    float scale_ = 1.0f;
    FrameGovernor governor_;
    double settledMs_ = 0.0;
    ScaleFigures figures_;
    double scaleSum_ = 0.0;
    long long frames_ = 0;
};

}  // namespace engine
