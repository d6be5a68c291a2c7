/*
 * Start subscribes to the DamageManager's OnWounded, and each event runs Wound, which restarts the
 * flinch clock and pins a mark to the bone. LateUpdate then plays the flinch, first taking off
 * last frame's offset and then laying a new one over the current pose.
 */
#include "content/animals/HitReaction.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/components/MeshRenderer.h"
#include "engine/util/Log.h"
#include "game/level/DamageManager.h"

namespace content {

void HitReaction::Start() {
    auto* damage = GetComponent<DamageManager>();
    if (!damage) {
        engine::Log::Error("HitReaction on '{}': no DamageManager to hear hits from; add it to "
                           "the animal's root",
                           gameObject().name());
        return;
    }
    damage->OnWounded.AddListener(
        this, [this](engine::Vector3 point, engine::Vector3 direction, engine::Transform* bone) {
            Wound(point, direction, bone);
        });
}

void HitReaction::Wound(const engine::Vector3& point, const engine::Vector3& direction,
                        engine::Transform* bone) {
    namespace math = engine::math;
    if (body) {
        // Leaning away from the shot: about the axis across the bullet's path.
        engine::Vector3 across = math::Cross(math::kUp, direction);
        // A shot straight up or down gives a zero cross product, which can't be normalized.
        if (math::Dot(across, across) < 1e-8f) across = math::kRight;
        // Into the body's space, since LateUpdate multiplies the offset on the right of the local
        // rotation.
        axis_ = math::Normalize(math::Inverse(body->rotation()) * math::Normalize(across));
        elapsed_ = 0.0f;
    }
    // Past the limit the body still flinches; only the mark is skipped.
    if (!bone || !woundMesh || wounds_ >= maxWounds) return;
    ++wounds_;
    engine::GameObject& wound = engine::GameObject::Create("bullet_wound");
    wound.SetLayer(bone->gameObject().layer());
    wound.transform().SetParent(bone, false);
    wound.transform().SetPosition(point);
    auto& r = wound.AddComponent<engine::MeshRenderer>();
    r.mesh = woundMesh;
    r.sharedMaterial = woundMaterial;
}

void HitReaction::LateUpdate() {
    if (!body) return;
    // Absolute value, because q and -q are the same rotation.
    if (wrote_ && std::abs(glm::dot(body->localRotation(), written_)) > 1.0f - 1e-6f)
        body->SetLocalRotation(base_);
    wrote_ = false;
    // Checked only after the restore above, so the last offset never stays on an idle body.
    if (elapsed_ < 0.0f) return;
    elapsed_ += engine::Time::deltaTime();
    const float t = elapsed_ / flinchSeconds;
    if (t >= 1.0f) {
        elapsed_ = -1.0f;
        return;
    }
    // A fast jolt and a slower settle: sin over the first fifth, then an ease back.
    const float w = t < 0.2f ? std::sin(t / 0.2f * engine::math::kPi * 0.5f)
                             : 0.5f + 0.5f * std::cos((t - 0.2f) / 0.8f * engine::math::kPi);
    base_ = body->localRotation();
    // With the defaults the lean peaks at 12 degrees after 0.07 s and is back to 6 at 0.21 s.
    written_ = base_ * engine::math::AngleAxis(flinchDegrees * w, axis_);
    body->SetLocalRotation(written_);
    wrote_ = true;
}

}  // namespace content
