/*
 * Derives one visible state for all the buttons from the stored mode and the kind of the latest
 * input. Start and each settings change refresh the mode; Update then works out the wanted state
 * and calls Show only when it differs from the last one applied.
 */
#include "game/level/TouchButtons.h"

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/core/PlayerSettings.h"

void TouchButtons::Start() {
    ReadSetting();
    PlayerSettings::Changed().AddListener(this, [this] { ReadSetting(); });
    Update();
}

void TouchButtons::ReadSetting() {
    mode_ = PlayerSettings::FromConfig(engine::Engine::Current().config()).hud.touchControls;
}

void TouchButtons::Update() {
    // Any mode other than these two hides the buttons.
    const bool show = mode_ == PlayerSettings::kTouchAlways ||
                      (mode_ == PlayerSettings::kTouchAuto && engine::Input::lastInputWasTouch());
    // shown_ starts true before anything has been set, so applied_ forces the first Show.
    if (applied_ && show == shown_) return;
    Show(show);
}

void TouchButtons::Show(bool show) {
    shown_ = show;
    applied_ = true;
    auto set = [show](engine::Component* c) {
        if (c) c->SetEnabled(show);
    };
    for (const engine::Ref<engine::GameObject>& button : buttons) {
        if (!button) continue;
        // Inactive parts too: the scope's exit is switched on later, already hidden.
        for (engine::Image* i : button->GetComponentsInChildren<engine::Image>(true)) set(i);
        for (engine::Text* t : button->GetComponentsInChildren<engine::Text>(true)) set(t);
        for (engine::Selectable* s : button->GetComponentsInChildren<engine::Selectable>(true))
            set(s);
    }
}
