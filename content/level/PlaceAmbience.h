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
    // Starts rendering the place's bed on a worker thread (some tens of milliseconds),
    // so a scene build can go on meanwhile; a place already started is not started
    // again. Only worth it in a run that plays sound. Main loop only.
    static void Prepare(const Place& place);
    // The place's bed as a looping clip, at once: its samples are Prepare's, or made
    // when first played; kept for the run (about half a megabyte a place once made).
    static engine::AudioClipPtr Clip(const Place& place);
    // "Ambience": a looping, non-spatial source of the music group (the music
    // volume sets it), playing from the scene's start. Main loop only, like Prepare.
    static engine::GameObject& Create(engine::Scene& scene, const Place& place);
    // Gain of the bed under the music and the animal loops.
    static constexpr float kVolume = 0.5f;
};

}  // namespace content
