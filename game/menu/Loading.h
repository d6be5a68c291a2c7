// Loading: the long-lived loading overlay. Whenever its object becomes active it fills
// its bar in about a second of real time (also while the game is paused), hides its
// panel and may then load a named scene. The first copy serves the whole run.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"

class Loading : public engine::Component {
public:
    // The live overlay; null until the first one is created.
    static inline engine::Ref<Loading> instance;

    // --- Set by the scene builder ---
    engine::Ref<engine::Image> slider;  // filled image; its fill amount runs 0..1
    engine::Ref<engine::GameObject> Loadingpanel;
    bool isLoadScene = false;  // load SceneName once the bar is full
    std::string SceneName;

    // Fill added per step, and the real-time wait after each (at least one frame).
    static constexpr float kStep = 0.011f;
    static constexpr float kStepSeconds = 0.01f;

    void Awake() override;
    void Start() override;
    void OnEnable() override;

    // Button action: shows the overlay (its own object and the panel).
    void ShowLoading();

private:
    engine::Routine Progress();
};
