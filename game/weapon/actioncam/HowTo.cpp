#include "game/weapon/actioncam/HowTo.h"

#include <cctype>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/gui/GUI.h"
#include "engine/input/Input.h"
#include "game/core/PadBindings.h"
#include "game/weapon/actioncam/AS_ActionCamera.h"
#include "game/weapon/actioncam/AS_ActionPreset.h"

void HowTo::Start() {
    if (!ActionCamera) ActionCamera = engine::FindObjectOfType<AS_ActionCamera>();
    Describe();
}

void HowTo::Update() {
    if (engine::Input::GetKeyDown(Key) || engine::Input::GetPadDown(PadBindings::Current().camera))
        Next();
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
}

void HowTo::Describe() {
    shownAt_ = engine::Time::realtimeSinceStartup();
    text_ = "Press ";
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
    if (engine::Time::realtimeSinceStartup() > shownAt_ + ShowSeconds) return;
    engine::GUIStyle style;
    style.fontSize = 18;
    style.alignment = engine::TextAnchor::LowerCenter;
    // Along the foot of the screen, clear of the controls in the corners.
    const float w = static_cast<float>(engine::Screen::width());
    const float h = static_cast<float>(engine::Screen::height());
    engine::GUI::Label({w * 0.5f - 380.0f, h - 40.0f, 760.0f, 28.0f}, text_, style);
}
