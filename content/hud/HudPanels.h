// HudPanels: the hunting scene's four panels (pause, the rewarded offer, level failed,
// level complete) on a canvas of their own that draws over the whole HUD, the GUI's
// crosshair and score included: an open panel covers everything of the hunt under it.
#pragma once

#include "engine/core/Ref.h"

class UIEvents;
namespace engine {
class GameObject;
class Text;
class Transform;
}  // namespace engine

namespace content {

class HudPanels {
public:
    struct Built {
        engine::Ref<engine::GameObject> canvas;
        engine::Ref<engine::GameObject> pause, offer, failed, complete;
        engine::Ref<engine::Text> failedScore, failedRank, completeScore, completeRank;
        // Under the rank: this visit's kills and best shot; the distance score's line.
        engine::Ref<engine::Text> failedVisit, completeDistance;
        // The pause panel's last row, holding the button that opens the settings.
        engine::Ref<engine::GameObject> settingsSlot;
    };

    // Builds the canvas under `hud` (the HUD's canvas object) with the panels' buttons
    // bound to `events`; every panel starts hidden.
    static Built Build(engine::Transform& hud, UIEvents& events);
};

}  // namespace content
