// DamageManager: an animal's hit points and its death: the corpse in the animal's
// pose, the kill raised on the event hub, and the shot's distance score.
#pragma once

#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Template.h"
#include "engine/math/Math.h"

namespace engine {
class Transform;
}

class DamageManager : public engine::Component {
public:
    // Corpse variants; the hit receivers pass the index of one as their suffix.
    // The corpse must mirror the bone names of the animal so it can take its pose.
    std::vector<engine::Template> deadbody;
    std::vector<engine::AudioClipPtr> hitsound;  // kept for the scene; nothing plays them
    int hp = 100;                                // dead at 0 or less
    int Score = 10;  // base score of this animal; a head kill (suffix 2) gives five times it
    float DeathCleanTime = 5.0f;  // seconds the corpse lies before it is removed

    // Raised by the hit receivers when a hit leaves the animal alive: where it
    // struck (world), the bullet's direction of flight and the bone it struck,
    // valid during the call. For looks (a flinch, a wound), not for behaviour.
    engine::Event<engine::Vector3, engine::Vector3, engine::Transform*> OnWounded;

    // Kills at once when the hit points run out.
    void ApplyDamage(int damage, const engine::Vector3& velosity, float distance, int suffix);
    // The same, but the death happens on the animal's next frame.
    void ApplyDamage(int damage, const engine::Vector3& velosity, float distance);
    // Places corpse `suffix` (when it is a valid index), raises the kill and
    // deactivates the animal; scores in every case.
    void Dead(int suffix);
    void AfterDead(int suffix);
    // Gives `dst` and its namesake children the world pose of `src`'s.
    static void CopyTransformsRecurse(const engine::Transform& src, engine::GameObject& dst);

    // The per-frame check: an animal left dead but active dies with a random corpse.
    void Update() override;

    // The body it left, while it lies (for a camera still filming the kill).
    const engine::Ref<engine::GameObject>& corpse() const { return corpse_; }

private:
    void DieWithoutCorpse();

    float distancedamage = 0.0f;  // shot distance of the latest damaging hit
    bool warnedNoCorpse_ = false;
    engine::Ref<engine::GameObject> corpse_;
};
