// SettingsPanel: builds the settings screen (look, volumes, full screen, action camera,
// HUD extras) for the menu and for the hunting scene's pause panel.
#pragma once

namespace engine {
class GameObject;
}

namespace content {

class SettingsPanel {
public:
    // A full-size panel under `parent` with its SettingsScreen, hidden until a button
    // shows it.
    static engine::GameObject& Create(engine::GameObject& parent);

    // Fills the pause panel's empty settings row with a button that opens the screen.
    // The screen is a child of the pause panel, so whatever closes the pause (Resume,
    // leaving the level) closes and saves the settings with it; Esc closes the screen
    // alone first.
    static void AddToPausePanel(engine::GameObject& pausePanel, engine::GameObject& slot);
};

}  // namespace content
