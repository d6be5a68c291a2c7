// ShellDrop: a spent case that clinks (and may puff) wherever it lands.
#pragma once

#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Template.h"

class ShellDrop : public engine::Component {
public:
    engine::Template ParticleHit;  // spawned at each landing, when set
    std::vector<engine::AudioClipPtr> Sounds;

    void Start() override;
    void Update() override;
    void OnCollisionEnter(const engine::Collision& collision) override;

private:
    engine::Ref<engine::AudioSource> audiosource;
};
