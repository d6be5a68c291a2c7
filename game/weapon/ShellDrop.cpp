/*
 * Gives a spent case its landing sound and optional puff, and limits its spin. Start looks up the
 * body and, if there are sounds, the audio source; without them the matching steps are skipped.
 */
#include "game/weapon/ShellDrop.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace {
constexpr float kPuffLife = 3.0f;  // seconds
}

void ShellDrop::Start() {
    if (!Sounds.empty()) audiosource = GetComponent<engine::AudioSource>();
    body_ = GetComponent<engine::Rigidbody>();
}

void ShellDrop::FixedUpdate() {
    if (!body_) return;
    const engine::Vector3 spin = body_->angularVelocity();
    // Scales the spin down to the cap and keeps its axis: 70 rad/s under a cap of 7 becomes a
    // tenth of itself.
    if (engine::math::Magnitude(spin) > maxAngularVelocity)
        body_->SetAngularVelocity(engine::math::Normalize(spin) * maxAngularVelocity);
}

void ShellDrop::OnCollisionEnter(const engine::Collision& /*collision*/) {
    if (audiosource && !Sounds.empty()) {
        // The upper bound is the list size, which Range leaves out for integers.
        const int index = engine::Random::Range(0, static_cast<int>(Sounds.size()));
        if (const auto& clip = Sounds[static_cast<size_t>(index)]) audiosource->PlayOneShot(clip);
    }
    if (ParticleHit) {
        engine::GameObject& puff =
            engine::Instantiate(ParticleHit, transform().position(), transform().rotation());
        engine::Destroy(puff, kPuffLife);
    }
}

void ShellDrop::Update() {
    if (audiosource) audiosource->pitch = std::max(engine::Time::timeScale(), 0.5f);
}
