// WaitingPanel: the screen the player sees while a full-screen ad opens: the game dimmed
// and a spinner turning in real time (the game may be paused meanwhile). The ads
// orchestrator only switches its object on and off.
#pragma once

#include "engine/core/Component.h"
#include "engine/gui/GUI.h"

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

namespace content {

class WaitingPanel : public engine::Component {
public:
    // Over the HUD and its panels, under the ad overlay (services::FullScreenAdOverlay::kDepth).
    static constexpr int kDepth = engine::GUI::kTopDepth;
    static constexpr int kDots = 10;

    // An inactive panel object, kept across scene loads like the orchestrator.
    static engine::GameObject& Create(engine::Scene& scene);

    void OnGUI() override;
};

}  // namespace content
