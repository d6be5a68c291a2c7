#include "content/menu/PlacePoster.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "content/level/LevelMood.h"
#include "content/menu/PixelCanvas.h"

namespace content {
namespace {

using engine::Color;

// Heights of the far and near land over x in 0..1, shaped per level so the seven
// posters do not share one skyline.
float Land(float t, int level, float layer) {
    const float k = 3.0f + static_cast<float>(level % 4) + layer * 2.0f;
    const float phase = static_cast<float>(level) * 1.7f + layer * 2.3f;
    return 0.5f * std::sin(t * k + phase) + 0.3f * std::sin(t * (k * 2.3f) + phase * 1.9f) +
           0.2f * std::sin(t * 13.0f + static_cast<float>(level));
}

engine::Sprite Paint(int level) {
    const LevelMood& mood = LevelMood::For(level);
    PixelCanvas p(PlacePoster::kWidth, PlacePoster::kHeight);
    const float w = static_cast<float>(p.width()), h = static_cast<float>(p.height());
    const float horizon = h * 0.42f;  // from the bottom
    // The sun where it stands from the vantage point: left or right of the view, and
    // up by its elevation over a 60-degree view.
    const float sunX = w * (0.5f + std::clamp(mood.sunAzimuth / 60.0f, -0.45f, 0.45f));
    const float sunY = horizon + h * std::clamp(mood.sunElevation / 40.0f, 0.05f, 0.5f);
    const Color farLand = Color::Lerp(mood.fogColor, mood.skyGround * mood.groundTint, 0.45f);
    const Color nearLand = mood.skyGround * mood.groundTint * 0.55f;
    for (int y = 0; y < p.height(); ++y)
        for (int x = 0; x < p.width(); ++x) {
            const float fx = x + 0.5f, fy = y + 0.5f;
            const float up = std::clamp((fy - horizon) / (h - horizon), 0.0f, 1.0f);
            p.Blend(x, y, Color::Lerp(mood.skyHorizon, mood.skyTop, std::sqrt(up)), 1.0f);
            const float glow =
                std::max(0.0f, 1.0f - std::hypot(fx - sunX, fy - sunY) / (w * 0.35f));
            p.Blend(x, y, mood.sunColor, glow * glow * mood.sunGlow * 0.6f);
            p.Blend(x, y, mood.sunColor,
                    PixelCanvas::Cover(std::hypot(fx - sunX, fy - sunY) - 9.0f));
            const float t = fx / w;
            const float far = horizon + h * (0.06f + 0.07f * Land(t, level, 0.0f));
            p.Blend(x, y, farLand, PixelCanvas::Cover(fy - far));
            const float near = horizon - h * 0.08f + h * (0.05f * Land(t, level, 1.0f));
            p.Blend(x, y, nearLand, PixelCanvas::Cover(fy - near));
            // A haze over the distance, as the level's fog lays it.
            const float haze = std::clamp(1.0f - std::abs(fy - horizon) / (h * 0.2f), 0.0f, 1.0f);
            p.Blend(x, y, mood.fogColor, haze * 0.25f);
        }
    return p.Finish(mood.name);
}

}  // namespace

const engine::Sprite& PlacePoster::Of(int level) {
    static std::array<engine::Sprite, LevelMood::kCount> posters;
    const int i = ((level % LevelMood::kCount) + LevelMood::kCount) % LevelMood::kCount;
    if (!posters[static_cast<size_t>(i)]) posters[static_cast<size_t>(i)] = Paint(i);
    return posters[static_cast<size_t>(i)];
}

const char* PlacePoster::NameOf(int level) {
    return LevelMood::For(level).name;
}

}  // namespace content
