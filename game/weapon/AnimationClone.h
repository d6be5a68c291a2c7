// AnimationClone: an animation that plays whatever another animation plays (a
// second model that must move with the first, such as a shadow copy).
#pragma once

#include "engine/animation/Animation.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class AnimationClone : public engine::Component {
public:
    engine::Ref<engine::Animation> Source;

    void Start() override;
    void Update() override;

private:
    void CopyClip();
    engine::Ref<engine::Animation> own_;
};
