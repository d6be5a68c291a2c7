// AS_BulletHiter: the base of every hit receiver. A bullet that strikes a collider
// calls OnHit on the receiver of that collider's object; the base leaves a decay
// effect, and AddAudio plays one of its impact sounds.
#pragma once

#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Template.h"
#include "engine/math/Math.h"
#include "engine/physics/RaycastHit.h"

class AS_Bullet;

class AS_BulletHiter : public engine::Component {
public:
    engine::Template ParticleHit;   // impact effect at the hit point
    engine::Template ParticleFlow;  // effect carried along with the bullet
    float ParticleLifeTime = 5.0f;  // seconds
    float ParticleParticleFlowLifeTime = 5.0f;
    // The whole thing this receiver belongs to; the root of its hierarchy if unset.
    engine::Ref<engine::GameObject> RootObject;
    engine::Template DecayFX;  // effect left where the bullet struck
    float DecayDuration = 10.0f;
    std::vector<engine::AudioClipPtr> Sounds;  // impact sounds

    void Awake() override;

    // Once per processed hit. Overrides call the base.
    virtual void OnHit(const engine::RaycastHit& hit, AS_Bullet& bullet);
    // Plays one of Sounds at `point` from a short-lived object.
    void AddAudio(const engine::Vector3& point);
};
