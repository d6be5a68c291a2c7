#include "game/weapon/CameraClone.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace {
// The player's body layer: a clone riding with the player's view draws the body
// only close by, so it never fills a far shot.
constexpr int kNearOnlyLayer = 10;
constexpr float kNearOnlyDistance = 15.0f;
}  // namespace

void CameraClone::Start() {
    own_ = GetComponent<engine::Camera>();
    if (!own_) return;
    own_->layerCullDistances.fill(0.0f);
    own_->layerCullDistances[kNearOnlyLayer] = kNearOnlyDistance;
}

void CameraClone::FixedUpdate() {
    if (!Source || !own_) return;
    if (CopyFOV) own_->fieldOfView = Source->fieldOfView;
    own_->cullingMask = Source->cullingMask;
    engine::Transform& mine = transform();
    const engine::Transform& theirs = Source->transform();
    mine.SetPositionAndRotation(theirs.position(), theirs.rotation());
    mine.SetLocalRotation(theirs.localRotation());
    mine.SetLocalPosition(theirs.localPosition());
}
