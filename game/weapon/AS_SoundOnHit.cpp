/*
 * Start chooses the clip and works out the delay, then plays directly or through the PlayAfter
 * routine, while Update keeps refreshing the pitch during the wait and the sound.
 */
#include "game/weapon/AS_SoundOnHit.h"

#include <algorithm>

#include "engine/audio/AudioListener.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/weapon/SlowMotionPitch.h"

void AS_SoundOnHit::Start() {
    if (!audiosource) audiosource = GetComponent<engine::AudioSource>();
    if (!audiosource || Sounds.empty()) return;
    audiosource->pitch = SlowMotionPitch();
    const int index = engine::Random::Range(0, static_cast<int>(Sounds.size()));
    audiosource->clip = Sounds[static_cast<size_t>(index)];
    audiosource->loop = false;
    // An empty slot in Sounds can be drawn too; that impact stays silent.
    if (!audiosource->clip) return;
    // Sound takes about 0.3 s over 100 m: a far hit is seen before it is heard.
    float delay = 0.0f;
    const auto* ears = engine::FindObjectOfType<engine::AudioListener>();
    if (ears && speedOfSound > 0.0f)
        delay = engine::math::Distance(ears->transform().position(), transform().position()) /
                speedOfSound;
    // At 343 m/s, 171.5 m gives 0.5 s; without a listener the delay stays 0.
    if (delay > 0.0f)
        StartRoutine(PlayAfter(delay));
    else
        audiosource->Play();
}

engine::Routine AS_SoundOnHit::PlayAfter(float seconds) {
    co_await engine::WaitForSeconds{seconds};
    // The source may have been removed during the wait, so it is checked again.
    if (audiosource) audiosource->Play();
}

void AS_SoundOnHit::Update() {
    if (audiosource && !Sounds.empty()) audiosource->pitch = SlowMotionPitch();
}
