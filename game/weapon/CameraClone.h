// CameraClone: a camera that mirrors another one every physics step (its pose,
// culling mask and, when asked, its field of view).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/components/Camera.h"

class CameraClone : public engine::Component {
public:
    engine::Ref<engine::Camera> Source;
    bool CopyFOV = false;

    void Start() override;
    void FixedUpdate() override;

private:
    engine::Ref<engine::Camera> own_;
};
