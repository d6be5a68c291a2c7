/*
 * Copies the source's clip again on each Update, so a clip swapped during play is followed before
 * Play is called.
 */
#include "game/weapon/AnimationClone.h"

#include "engine/core/GameObject.h"

void AnimationClone::Start() {
    own_ = GetComponent<engine::Animation>();
    CopyClip();
}

void AnimationClone::Update() {
    CopyClip();
    if (own_ && own_->clip && Source && Source->isPlaying()) own_->Play();
}

void AnimationClone::CopyClip() {
    if (own_ && Source) own_->clip = Source->clip;
}
