// AS_SoundOnHit: plays one random impact sound once, as late as sound takes to
// travel from the impact to the listener, its pitch following the time scale so
// impacts slow down with slow motion.
#pragma once

#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

class AS_SoundOnHit : public engine::Component {
public:
    engine::Ref<engine::AudioSource> audiosource;  // this object's source if unset
    std::vector<engine::AudioClipPtr> Sounds;
    float speedOfSound = 343.0f;  // metres a second of game time; 0 plays at once

    void Start() override;
    void Update() override;

private:
    engine::Routine PlayAfter(float seconds);
};
