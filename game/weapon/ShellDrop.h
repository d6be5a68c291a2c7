// ShellDrop: a spent case that clinks (and may puff) wherever it lands.
#pragma once

#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Template.h"
#include "engine/physics/Rigidbody.h"

class ShellDrop : public engine::Component {
public:
    engine::Template ParticleHit;  // spawned at each landing, when set
    std::vector<engine::AudioClipPtr> Sounds;
    // Radians per second a case may spin. The rifle throws it with a torque far too
    // large for so light a body; without a cap it spins at millions of rad/s and
    // knocks whatever it touches away.
    float maxAngularVelocity = 7.0f;

    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void OnCollisionEnter(const engine::Collision& collision) override;

private:
    engine::Ref<engine::AudioSource> audiosource;
    engine::Ref<engine::Rigidbody> body_;
};
