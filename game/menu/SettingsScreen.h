// SettingsScreen: the settings panel of the menu and the pause panel. Shows the run's
// settings on its controls when it opens; every change goes into the run's settings
// at once and is announced (PlayerSettings::Changed); the player's settings file is
// written when the screen closes.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/core/PlayerSettings.h"

class SettingsScreen : public engine::Component {
public:
    // --- Set by the scene builder ---
    engine::Ref<engine::Slider> sensitivity;  // PlayerSettings' sensitivity range
    engine::Ref<engine::Text> sensitivityValue;
    engine::Ref<engine::Toggle> invertY;
    engine::Ref<engine::Slider> musicVolume;  // 0..1
    engine::Ref<engine::Slider> effectsVolume;
    engine::Ref<engine::Text> musicValue;  // the volumes as percentages
    engine::Ref<engine::Text> effectsValue;
    engine::Ref<engine::Toggle> fullscreen;
    // Each click steps the graphics quality to the next of PlayerSettings::kQualities;
    // the label shows the one chosen.
    engine::Ref<engine::Button> quality;
    engine::Ref<engine::Text> qualityValue;
    engine::Ref<engine::Toggle> actionCamera;
    engine::Ref<engine::Toggle> showAmmo;
    engine::Ref<engine::Toggle> showMagnification;
    engine::Ref<engine::Toggle> showWind;
    engine::Ref<engine::Toggle> showRange;
    // Steps the touch buttons' setting: auto, always, never; its label says which.
    engine::Ref<engine::Button> touchControls;
    engine::Ref<engine::Text> touchControlsValue;
    engine::Ref<engine::Button> back;  // closes the screen

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    // Hides the screen (what `back` does).
    void Close();

private:
    // Reads every control into the run's settings, saves them and announces the change.
    void Commit();
    void ShowValues(const PlayerSettings& s);

    void StepQuality();

    std::string qualityShown_ = "Auto";
    bool showing_ = false;  // controls are being filled in; their events are not changes
    bool unsaved_ = false;
    std::string touchMode_ = PlayerSettings::kTouchAuto;
};
