// AudioBackend: the sound output behind AudioSystem, in two twins of one shape:
// OpenAL Soft for real sound and a null backend that keeps the same time and state
// without a device. A voice is one playing channel (an AudioSource's own, or a
// one-shot); its time is the playback position in seconds of the clip.
#pragma once

#include <cstdint>

#include "engine/audio/AudioClip.h"
#include "engine/math/Math.h"

namespace engine {

using VoiceId = uint32_t;  // 0 is none

struct VoiceParams {
    float gain = 1.0f;   // linear, mute already applied
    float pitch = 1.0f;  // playback rate
    bool loop = false;
    bool spatial = false;  // false: plays at the listener (2D)
    Vector3 position{0.0f};
    float minDistance = 1.0f;
    float maxDistance = 500.0f;
};

struct VoiceStatus {
    bool playing = false;  // false once stopped or finished (paused voices count as playing)
    bool paused = false;
    float time = 0.0f;
};

struct ListenerParams {
    Vector3 position{0.0f};
    Vector3 forward{0.0f, 0.0f, 1.0f};
    Vector3 up{0.0f, 1.0f, 0.0f};
    float gain = 1.0f;
};

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual const char* name() const = 0;

    virtual VoiceId CreateVoice() = 0;
    virtual void DestroyVoice(VoiceId voice) = 0;
    // Starts `clip` at `startTime` seconds; replaces whatever the voice played.
    virtual void Play(VoiceId voice, const AudioClipPtr& clip, float startTime,
                      const VoiceParams& params) = 0;
    virtual void SetPaused(VoiceId voice, bool paused) = 0;
    virtual void Stop(VoiceId voice) = 0;
    virtual void SetParams(VoiceId voice, const VoiceParams& params) = 0;
    virtual void Seek(VoiceId voice, float time) = 0;
    virtual VoiceStatus Status(VoiceId voice) const = 0;

    virtual void SetListener(const ListenerParams& listener) = 0;
    // Pauses or resumes every voice at once (the global pause), keeping their own pauses.
    virtual void SetAllPaused(bool paused) = 0;
    // Once per frame with the real seconds that passed.
    virtual void Update(float realSeconds) = 0;
    // Hands `clip` to the output before its first play (its samples made and uploaded),
    // so that play costs its frame nothing. A backend without a device has nothing to do.
    virtual void Preload(const AudioClipPtr& /*clip*/) {}
};

}  // namespace engine
