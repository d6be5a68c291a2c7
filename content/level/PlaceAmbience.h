// PlaceAmbience: the sound bed of the place in play (wind, water, birds, insects …),
// looping under the level's music and animal loops for as long as the scene lasts.
#pragma once

#include "content/level/Place.h"
#include "engine/audio/AudioClip.h"

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

namespace content {

class PlaceAmbience {
public:
    // The place's bed as a looping clip, rendered on first use and kept for the run
    // (a few hundred kilobytes a place).
    static const engine::AudioClipPtr& Clip(const Place& place);
    // "Ambience": a looping, non-spatial source of the music group (the music
    // volume sets it), playing from the scene's start.
    static engine::GameObject& Create(engine::Scene& scene, const Place& place);
    // Gain of the bed under the music and the animal loops.
    static constexpr float kVolume = 0.5f;
};

}  // namespace content
