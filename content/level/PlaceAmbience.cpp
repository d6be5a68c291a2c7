#include "content/level/PlaceAmbience.h"

#include <future>
#include <map>
#include <memory>
#include <string>

#include "content/sound/AmbienceSounds.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/threads/WorkerThread.h"

namespace content {

namespace {

std::map<const Place*, std::shared_future<engine::AudioClipPtr>>& Beds() {
    static std::map<const Place*, std::shared_future<engine::AudioClipPtr>> beds;
    return beds;
}

}  // namespace

void PlaceAmbience::Prepare(const Place& place) {
    if (Beds().contains(&place)) return;
    // The bed is plain samples: nothing of the engine is touched off the main thread.
    // One thread for the run's beds: they are asked for one level at a time.
    static engine::WorkerThread mixer("ambience");
    auto promise = std::make_shared<std::promise<engine::AudioClipPtr>>();
    Beds()[&place] = promise->get_future().share();
    mixer.Post([&place, promise](std::stop_token) {
        promise->set_value(
            ToClip(std::string("Ambience ") + place.name, MakeAmbience(place.ambience), 0.5f));
    });
}

engine::AudioClipPtr PlaceAmbience::Clip(const Place& place) {
    Prepare(place);
    return Beds()[&place].get();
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
