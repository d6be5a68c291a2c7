// WeaponZoom: hides the weapon model and draws the scope picture while the view
// camera is zoomed in past a threshold; the plain crosshair otherwise.
#pragma once

#include <vector>

#include "engine/base/Sprite.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/render/components/Camera.h"

class WeaponZoom : public engine::Component {
public:
    engine::TextureRef CrosshairImg;
    engine::TextureRef CrosshairZoom;       // the scope picture, drawn square, 1.8 screen heights
    engine::Ref<engine::Camera> FPSCamera;  // the camera of "FPSCamera" when unset
    float ThresholdFOV = 45.0f;             // degrees; narrower counts as zoomed

    void Start() override;
    void Update() override;
    void OnGUI() override;

    bool zoomed() const { return IsZoom; }

private:
    bool IsZoom = false;
    std::vector<engine::Ref<engine::GameObject>> objectTemp;  // objects drawing the model
    bool saved = false;
};
