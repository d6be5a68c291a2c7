// AnimationState: one clip inside an Animation player, with its own time, speed,
// blend weight and enabled flag. Pointers to states stay valid while the clip is in
// the player.
#pragma once

#include <string>
#include <vector>

#include "engine/animation/AnimationClip.h"

namespace engine {

class AnimationState {
public:
    const std::string& name() const { return name_; }
    const AnimationClipPtr& clip() const { return clip_; }
    float length() const { return clip_ ? clip_->length : 0.0f; }

    // Seconds since the state started; not wrapped (a loop's time keeps growing).
    float time = 0.0f;
    // Playback rate; negative plays backwards.
    float speed = 1.0f;
    // Blend weight; a cross-fade moves it.
    float weight = 0.0f;
    // A disabled state neither advances nor contributes to the pose.
    bool enabled = false;
    WrapMode wrapMode = WrapMode::Once;

    // time / length: 0 at the start, 1 at the end, above 1 after loops.
    float normalizedTime() const { return length() > 0.0f ? time / length() : 0.0f; }
    void SetNormalizedTime(float t) { time = t * length(); }

    // The time used to sample the clip, after the wrap mode.
    float WrappedTime() const;

private:
    friend class Animation;
    std::string name_;
    AnimationClipPtr clip_;
    // Cross-fade: weight moves toward fadeTarget at fadeSpeed per second; a state
    // faded to 0 stops.
    float fadeTarget = 0.0f;
    float fadeSpeed = 0.0f;
    bool fading = false;
    // Index into the player's bone table per clip track (-1: no such bone).
    std::vector<int> boneOfTrack;
    bool bonesResolved = false;
};

}  // namespace engine
