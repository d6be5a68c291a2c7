// StillClip: an animation clip that moves nothing, for rigs whose tests only need a clip's timing.
#pragma once

#include <memory>

#include "engine/animation/AnimationClip.h"

namespace testsupport {

// `length` seconds long, named `name`, wrapping as `wrap`; keys hold the root still.
inline engine::AnimationClipPtr StillClip(const char* name, float length, engine::WrapMode wrap) {
    auto clip = std::make_shared<engine::AnimationClip>();
    clip->name = name;
    clip->wrapMode = wrap;
    clip->AddPositionKey("", 0.0f, engine::Vector3(0.0f));
    clip->AddPositionKey("", length, engine::Vector3(0.0f));
    clip->FitLength();
    return clip;
}

}  // namespace testsupport
