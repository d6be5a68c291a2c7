// AS_SoundOnHit: plays one random impact sound once, its pitch following the time
// scale so impacts slow down with slow motion.
#pragma once

#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class AS_SoundOnHit : public engine::Component {
public:
    engine::Ref<engine::AudioSource> audiosource;  // this object's source if unset
    std::vector<engine::AudioClipPtr> Sounds;

    void Start() override;
    void Update() override;
};
