// QualityPreset: one row of the graphics-quality table. Each preset says how the
// picture is made (shadows and their map, how edges are smoothed, the scene's
// resolution, how far the fine detail reaches, the sky's clouds); High is the
// full look, Low what a slow machine can hold at the display's rate.
#pragma once

#include <optional>
#include <string_view>

namespace engine {

enum class AntiAliasing {
    None,
    EdgeFilter,    // a filter over the finished picture that softens the edges it finds
    Multisample2,  // 2 and 4 depth and coverage samples per pixel
    Multisample4,
};

enum class QualityLevel { Low, Medium, High };

struct QualityPreset {
    QualityLevel level;
    const char* name;   // as the settings file and the settings screen say it
    int shadowMapSize;  // texels a side; 0 draws no shadows
    AntiAliasing antiAliasing;
    float resolutionScale;  // of the window's pixels the 3-D scene is drawn at (0.5 to 1)
    // Distances are multiplied by this to choose the far stand-in of a mesh: above
    // 1 the coarser copies take over nearer.
    float farDetail;
    // How far small detail (grass) is drawn, in metres as an open view sees them
    // (a scope sees it farther); 0 draws it as far as it reaches.
    float grassDistance;
    bool cloudDetail;  // the sky's clouds from their pattern, or a flat haze of their cover

    static const QualityPreset& For(QualityLevel level);
    // The next preset down (Low stays Low).
    static QualityLevel Lower(QualityLevel level);
};

// What the player chooses: a preset, or Auto (the machine chooses, and the frame
// governor keeps the frame rate).
enum class QualityChoice { Low, Medium, High, Auto };

// "Low", "Medium", "High", "Auto" (any case); nothing for anything else.
std::optional<QualityChoice> ParseQualityChoice(std::string_view text);
const char* QualityChoiceName(QualityChoice choice);
const char* AntiAliasingName(AntiAliasing aa);
// "none", "edge filter", "2x multisampling", "4x multisampling" (the names above).
std::optional<AntiAliasing> ParseAntiAliasing(std::string_view text);

}  // namespace engine
