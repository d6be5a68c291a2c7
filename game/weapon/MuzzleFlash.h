// MuzzleFlash: the light of a shot, fading out after the gun has lit it.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/components/Light.h"

class MuzzleFlash : public engine::Component {
public:
    float Speed = 1.0f;  // intensity lost per second

    void Start() override;
    void Update() override;

private:
    engine::Ref<engine::Light> lightComp;
};
