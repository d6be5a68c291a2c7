// LoadScene: the splash screen's controller. Grows the logo, fills the bar over eight
// seconds and then opens the menu; the first close of an app-open ad opens it at once.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/ui/Slider.h"

class LoadScene : public engine::Component {
public:
    // --- Set by the scene builder ---
    engine::Ref<engine::Transform> Logo;
    engine::Ref<engine::Slider> loading;  // the progress bar

    static constexpr int kSteps = 8;            // one per second of scaled time
    static constexpr float kStepFill = 0.125f;  // eight of them fill the bar
    static constexpr float kLogoScale = 1.5f;   // reached after kLogoSeconds
    static constexpr float kLogoSeconds = 4.0f;

    void Start() override;

private:
    engine::Routine loadScene();
    void OpenMenu();

    bool menuRequested_ = false;
};
