// Hud: builds the hunting scene's HUD: the hunt counter and mission banner, the phone
// controls (fire, reload, breath, zoom, hint, pause), the zoom indicator, the
// readouts, the damage overlay and the four panels (pause, rewarded offer, level
// failed, level complete), all wired to UIEvents and the player's weapon rig.
//
// Layout: a 1280 x 720 reference, every element pinned to the corner or edge it
// belongs to, so taller and wider screens move the clusters apart instead of
// stretching them. The scope mask is the GUI's backdrop, drawn beneath this canvas.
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
}  // namespace engine

namespace content {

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
        engine::Ref<TouchButtons> touchButtons;  // shows them by the latest input
    };

    static Built Build(engine::Scene& scene, const Parts& parts);
    // The level flow writes the HUD's counter and mission line; the score's GUI
    // labels take the HUD's skin.
    static void Wire(const Built& hud, LevelManager& level, ScoreManager& score);
};

}  // namespace content
