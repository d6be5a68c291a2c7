// TouchButtons: the HUD's touch buttons (fire, scope, breath, reload, hint, the scope's
// exit) show while the player plays by touch and hide while the mouse and keys play,
// where they would only cover the lower right of the view out of the locked pointer's
// reach. Hidden buttons stay built, bound and active: only their images, texts and
// buttons are switched off, so the first touch brings them back at once, and what
// turns one on or off (the scope's exit) keeps doing so unseen.
//
// The setting "hud.touchControls": "auto" (by the latest input), "always", "never".
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

class TouchButtons : public engine::Component {
public:
    // --- Set by the scene builder: each button and its label ---
    std::vector<engine::Ref<engine::GameObject>> buttons;

    void Start() override;
    void Update() override;

    bool shown() const { return shown_; }

private:
    void ReadSetting();
    void Show(bool show);

    std::string mode_;
    bool shown_ = true;
    bool applied_ = false;
};
