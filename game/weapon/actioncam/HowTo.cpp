#include "game/weapon/actioncam/HowTo.h"

#include <cctype>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/gui/GUI.h"
#include "engine/input/Input.h"
#include "engine/util/Log.h"
#include "game/core/PadBindings.h"
#include "game/core/PlayerSettings.h"
#include "game/weapon/actioncam/AS_ActionCamera.h"
#include "game/weapon/actioncam/AS_ActionPreset.h"

void HowTo::Start() {
    if (!ActionCamera) ActionCamera = engine::FindObjectOfType<AS_ActionCamera>();
    Describe();
    engine::Engine& eng = engine::Engine::Current();
    PlayerSettings settings = PlayerSettings::FromConfig(eng.config());
    if (settings.actionCamera.howToShown) return;
    // The first hunt: shown once by itself, and remembered at once, so a hunt that
    // ends in a crash does not show it again either.
    shownAt_ = engine::Time::realtimeSinceStartup();
    settings.actionCamera.howToShown = true;
    eng.config().Set("actionCamera.howToShown", true);
    // Off the frame: the write waits for the disk. A data folder that takes no files
    // has been reported by the progress already.
    settings.SaveSoon(PlayerSettings::PathIn(eng.platform().DataFolder()),
                      "HowTo: the bullet camera's guide will show again next hunt",
                      engine::Log::Channel::Debug, engine::Log::Level::Debug);
}

bool HowTo::showing() const {
    return engine::Time::realtimeSinceStartup() <= shownAt_ + ShowSeconds;
}

void HowTo::Update() {
    if (engine::Input::GetKeyDown(Key) || engine::Input::GetPadDown(PadBindings::Current().camera))
        Next();
    // The line speaks of the hand's device: the controller's button once it is used, the
    // key again with the mouse and keys (a finger has neither and keeps the last).
    const engine::InputDevice device = engine::Input::lastDevice();
    if (device != engine::InputDevice::Touch &&
        padPrompt_ != (device == engine::InputDevice::Controller))
        Describe();
}

void HowTo::Next() {
    if (!ActionCamera) return;
    AS_ActionCamera& cam = *ActionCamera;
    const int count = static_cast<int>(cam.ActionPresets.size());
    if (cam.RandomIndex) {
        cam.RandomIndex = false;
        cam.PresetIndex = 0;
    } else if (cam.PresetIndex + 1 >= count || cam.PresetIndex < 0) {
        cam.RandomIndex = true;
    } else {
        ++cam.PresetIndex;
    }
    Describe();
    shownAt_ = engine::Time::realtimeSinceStartup();
}

void HowTo::Describe() {
    padPrompt_ = engine::Input::lastDevice() == engine::InputDevice::Controller;
    text_ = "Press ";
    if (padPrompt_)
        text_ += PadBindings::PromptName(PadBindings::Current().camera);
    else
        for (char c : Key) text_ += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    text_ += " to choose the bullet camera: ";
    if (!ActionCamera || ActionCamera->ActionPresets.empty()) {
        text_ += "off";
        return;
    }
    const AS_ActionCamera& cam = *ActionCamera;
    const int count = static_cast<int>(cam.ActionPresets.size());
    if (cam.RandomIndex || cam.PresetIndex < 0 || cam.PresetIndex >= count) {
        text_ += "a different one for every shot";
        return;
    }
    const auto& preset = cam.ActionPresets[static_cast<size_t>(cam.PresetIndex)];
    text_ += preset ? preset->gameObject().name() : "none";
}

void HowTo::OnGUI() {
    if (!showing()) return;
    engine::GUIStyle style;
    style.fontSize = 18;
    style.alignment = engine::TextAnchor::LowerCenter;
    // Along the foot of the screen, clear of the controls in the corners.
    const float w = static_cast<float>(engine::Screen::width());
    const float h = static_cast<float>(engine::Screen::height());
    engine::GUI::Label({w * 0.5f - 380.0f, h - 40.0f, 760.0f, 28.0f}, text_, style);
}
