/*
 * Dims the whole screen and draws a ring of dots over it, worked out afresh from the unscaled
 * clock on each OnGUI call, so the panel keeps no animation state and is shown or hidden by
 * switching the object that Create returns.
 */
#include "content/ads/WaitingPanel.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/gui/GUI.h"

namespace content {

engine::GameObject& WaitingPanel::Create(engine::Scene& scene) {
    engine::GameObject& go = scene.Create("Loading");
    go.AddComponent<WaitingPanel>();
    go.SetActive(false);
    engine::DontDestroyOnLoad(go);
    return go;
}

void WaitingPanel::OnGUI() {
    const float w = static_cast<float>(engine::Screen::width());
    const float h = static_cast<float>(engine::Screen::height());
    engine::GUI::depth = kDepth;
    engine::GUI::color = engine::Color(0.0f, 0.0f, 0.0f, 0.6f);
    engine::GUI::DrawTexture({0.0f, 0.0f, w, h}, {});

    // A ring of dots whose brightest dot goes round once a second.
    const float radius = std::min(w, h) * 0.06f;
    const float dot = radius * 0.3f;
    // The fraction of the current second picks the leading dot: at 12.34 s turn is 0.34 and lead
    // is 3.
    const double turn = std::fmod(engine::Time::unscaledTime(), 1.0);
    const int lead = static_cast<int>(turn * kDots);
    for (int i = 0; i < kDots; ++i) {
        const float a = static_cast<float>(i) / kDots * 6.2831853f;
        // Adding kDots keeps the remainder from going negative: with lead 2, dot 5 is 7 behind and
        // gets alpha 0.405.
        const int behind = (lead - i + kDots) % kDots;
        const float alpha = 1.0f - static_cast<float>(behind) / kDots * 0.85f;
        engine::GUI::color = engine::Color(1.0f, 1.0f, 1.0f, alpha);
        engine::GUI::DrawTexture({w * 0.5f + std::sin(a) * radius - dot * 0.5f,
                                  h * 0.5f - std::cos(a) * radius - dot * 0.5f, dot, dot},
                                 {});
    }
    // Colour and depth are shared GUI state, so they are put back for whatever draws next.
    engine::GUI::color = engine::Color::White();
    engine::GUI::depth = 0;
}

}  // namespace content
