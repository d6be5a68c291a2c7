#include "content/level/PlaceAmbience.h"

#include <map>
#include <string>

#include "content/sound/AmbienceSounds.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace content {

const engine::AudioClipPtr& PlaceAmbience::Clip(const Place& place) {
    // Main loop only, like every scene build.
    static std::map<const Place*, engine::AudioClipPtr> clips;
    engine::AudioClipPtr& clip = clips[&place];
    if (!clip)
        clip = ToClip(std::string("Ambience ") + place.name, MakeAmbience(place.ambience), 0.5f);
    return clip;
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
