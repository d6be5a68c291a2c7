// Hud: builds the hunting scene's HUD: the hunt counter and mission banner, the phone
// controls (fire, reload, breath, zoom, hint, pause), the zoom indicator, the
// readouts, the damage overlay and the four panels (pause, rewarded offer, level
// failed, level complete), all wired to UIEvents and the player's weapon rig.
//
// Layout: a 1280 x 720 reference, every element pinned to the corner or edge it
// belongs to, so taller and wider screens move the clusters apart instead of
// stretching them; and all of it inside the area the ad banners leave along the top
// and bottom edges (BannerClearance). The scope mask is the GUI's backdrop, drawn
// beneath this canvas; the panels draw over everything of the hunt (HudPanels).
#pragma once

#include "engine/core/Ref.h"

class GunHanddle;
class LevelManager;
class ScoreManager;
class TouchButtons;
class UIEvents;
class AS_Environment;
namespace engine {
class Camera;
class GameObject;
class Scene;
class Text;
class UIRect;
}  // namespace engine

namespace content {

class BannerClearance;

class Hud {
public:
    struct Parts {
        engine::Ref<engine::Camera> eye;      // the player's view
        engine::Ref<GunHanddle> guns;         // the weapon rig the buttons drive
        engine::Ref<AS_Environment> weather;  // for the wind indicator
    };
    struct Built {
        engine::Ref<UIEvents> events;
        engine::Ref<engine::Text> statsText;     // the level flow's mission line
        engine::Ref<engine::Text> pigsHitCount;  // the level flow's hunt counter
        engine::Ref<engine::GameObject> pausePanel;
        // The pause panel's last row, holding the button that opens the settings.
        engine::Ref<engine::GameObject> settingsSlot;
        // Everything of the hunt's HUD on the canvas, panels and the damage overlay
        // apart: switch it off to hide the HUD as a whole (e.g. under a film of the shot).
        engine::Ref<engine::GameObject> play;
        // The touch buttons (fire, scope, reload, breath, hint and the scope's exit),
        // one group inside `play`, and what shows them by the latest input.
        engine::Ref<engine::GameObject> touchControls;
        engine::Ref<TouchButtons> touchButtons;
        // The area between the ad banners, which `play` is laid out in.
        engine::Ref<engine::UIRect> safeArea;
        engine::Ref<BannerClearance> clearance;
    };

    static Built Build(engine::Scene& scene, const Parts& parts);
    // The level flow writes the HUD's counter and mission line; the score's GUI
    // labels take the HUD's skin and keep clear of a banner at the top.
    static void Wire(const Built& hud, LevelManager& level, ScoreManager& score);
};

}  // namespace content
