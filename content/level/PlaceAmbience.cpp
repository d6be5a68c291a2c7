#include "content/level/PlaceAmbience.h"

#include <map>
#include <memory>
#include <set>
#include <string>

#include "content/sound/AmbienceSounds.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/threads/WorkerThread.h"

namespace content {

namespace {

std::map<const Place*, engine::AudioClipPtr>& Beds() {
    static std::map<const Place*, engine::AudioClipPtr> beds;
    return beds;
}

}  // namespace

void PlaceAmbience::Prepare(const Place& place) {
    static std::set<const Place*> started;
    if (!started.insert(&place).second) return;
    // The bed is plain samples: nothing of the engine is touched off the main thread.
    // One thread for the run's beds: they are asked for one level at a time.
    static engine::WorkerThread mixer("ambience");
    mixer.Post([clip = Clip(place)](std::stop_token) { (void)clip->Pcm(); });
}

engine::AudioClipPtr PlaceAmbience::Clip(const Place& place) {
    engine::AudioClipPtr& bed = Beds()[&place];
    if (!bed)
        bed = DeferredClip(
            std::string("Ambience ") + place.name, AmbienceSamples(),
            [&place] { return MakeAmbience(place.ambience); }, 0.5f);
    return bed;
}

engine::GameObject& PlaceAmbience::Create(engine::Scene& scene, const Place& place) {
    engine::GameObject& go = scene.Create("Ambience");
    auto& source = go.AddComponent<engine::AudioSource>();
    source.clip = Clip(place);
    source.loop = true;
    source.volume = kVolume;
    source.group = engine::AudioGroup::Music;
    source.spatialBlend = 0.0f;
    source.playOnAwake = true;
    return go;
}

}  // namespace content
