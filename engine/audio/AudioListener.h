// AudioListener: the ears of the scene (usually on the camera). Its transform places
// the listener; the class-wide volume and pause apply to all sound.
#pragma once

#include "engine/core/Component.h"

namespace engine {

class AudioListener : public Component {
public:
    // Master gain of all sound, 0..1. Reset to 1 when a new AudioSystem starts.
    static inline float volume = 1.0f;
    // Pauses every sound (positions are kept) until set back to false.
    static inline bool pause = false;

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
