// HitReaction: how an animal shows a hit that did not kill it: its body jerks
// away from the shot for a moment, on top of whatever clip plays, and a wound
// stays where the bullet went in. Looks only: nothing of its behaviour changes.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Math.h"
#include "engine/render/resources/Material.h"
#include "engine/render/resources/Mesh.h"

namespace content {

class HitReaction : public engine::Component {
public:
    // --- Set by the animal's template ---
    engine::Ref<engine::Transform> body;  // the bone that jerks (the trunk)
    float flinchDegrees = 12.0f;          // at the reaction's peak
    float flinchSeconds = 0.35f;          // game time, so slow motion shows it slowly
    int maxWounds = 4;                    // older shots keep their marks; more add none
    engine::MeshPtr woundMesh;            // shared by every animal of the kind
    engine::MaterialPtr woundMaterial;

    void Start() override;
    void LateUpdate() override;

    // A hit at `point` (world) by a bullet flying along `direction`, on `bone`.
    void Wound(const engine::Vector3& point, const engine::Vector3& direction,
               engine::Transform* bone);
    bool flinching() const { return elapsed_ >= 0.0f; }

private:
    float elapsed_ = -1.0f;
    engine::Vector3 axis_{1.0f, 0.0f, 0.0f};  // in the body's own space
    // What the clip left and what we wrote over it last frame: when the clip
    // does not move the body, the old offset must come off before the new one.
    engine::Quaternion base_{1.0f, 0.0f, 0.0f, 0.0f};
    engine::Quaternion written_{1.0f, 0.0f, 0.0f, 0.0f};
    bool wrote_ = false;
    int wounds_ = 0;
};

}  // namespace content
