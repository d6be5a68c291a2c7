#include "game/weapon/AS_SoundOnHit.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"

namespace {
// Below half speed an impact turns into a growl nobody recognises.
float PitchForTimeScale() {
    return std::max(engine::Time::timeScale(), 0.5f);
}
}  // namespace

void AS_SoundOnHit::Start() {
    if (!audiosource) audiosource = GetComponent<engine::AudioSource>();
    if (!audiosource || Sounds.empty()) return;
    audiosource->pitch = PitchForTimeScale();
    const int index = engine::Random::Range(0, static_cast<int>(Sounds.size()));
    audiosource->clip = Sounds[static_cast<size_t>(index)];
    audiosource->loop = false;
    if (audiosource->clip) audiosource->Play();
}

void AS_SoundOnHit::Update() {
    if (audiosource && !Sounds.empty()) audiosource->pitch = PitchForTimeScale();
}
