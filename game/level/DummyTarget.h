// DummyTarget: a practice target that stands itself back up five seconds after a
// hit has knocked it over.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/math/Math.h"

class DummyTarget : public engine::Component {
public:
    engine::Ref<engine::GameObject> Target;

    void Start() override;
    void Update() override;

private:
    engine::Vector3 positionTemp{0.0f};
    engine::Quaternion rotationTemp{1.0f, 0.0f, 0.0f, 0.0f};
    float timeTemp = 0.0f;
    bool hited = false;
};
