// AudioSource: plays clips from an object. Playback runs in real time (a paused game
// keeps its music), scaled by pitch; `time` is the position in the clip in seconds.
// The state (playing, paused, time) is the same with real sound and without.
#pragma once

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

namespace engine {

class AudioSystem;

// Which of the player's two volume settings a source follows.
enum class AudioGroup : uint8_t { Effects, Music };

class AudioSource : public Component {
public:
    // --- Editor fields --------------------------------------------------------
    AudioClipPtr clip;
    float volume = 1.0f;  // linear gain 0..1
    float pitch = 1.0f;   // playback rate; 0 holds the position
    bool loop = false;
    bool mute = false;
    // Starts `clip` whenever the source becomes enabled (and on creation).
    bool playOnAwake = true;
    // 0 plays flat at the listener; above 0 the sound sits at this object in 3D
    // (no partial blend: any value above 0 is fully positional).
    float spatialBlend = 0.0f;
    float minDistance = 1.0f;    // full volume within this distance, metres
    float maxDistance = 500.0f;  // no further fall-off beyond it
    AudioGroup group = AudioGroup::Effects;

    // Gain of every source of a group, 0..1, applied on top of each source's volume from
    // the next frame on (playing sounds included). Both are 1 when an AudioSystem starts.
    static void SetGroupVolume(AudioGroup g, float v);
    static float GroupVolume(AudioGroup g);

    // --- Playback -------------------------------------------------------------
    // Starts `clip` from the beginning (or from a time set while stopped).
    void Play();
    // Plays `clip` once over whatever this source is playing, at volume x volumeScale;
    // it does not change `clip`, `time` or isPlaying.
    void PlayOneShot(const AudioClipPtr& clip, float volumeScale = 1.0f);
    // Readies a clip this source will play (its samples made and handed to the sound
    // output), so that its first play costs that frame nothing: for a level's first
    // frames, not for the frame of the play. Without sound output it does nothing.
    void Preload(const AudioClipPtr& clip);
    // Pause keeps the position; UnPause goes on from it. Both do nothing when there is
    // nothing to pause or resume.
    void Pause();
    void UnPause();
    // Stops and rewinds to 0.
    void Stop();

    // Playing and not paused.
    bool isPlaying() const { return playing_ && !paused_; }
    bool isPaused() const { return playing_ && paused_; }
    // Seconds into the clip; 0 when stopped.
    float time() const { return time_; }
    void SetTime(float seconds);

    // --- Lifecycle ------------------------------------------------------------
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // --- AudioSystem side -----------------------------------------------------
    VoiceParams CurrentParams(float volumeScale = 1.0f) const;
    VoiceId voice() const { return voice_; }
    void Refresh(const VoiceStatus& status);
    void DetachFromSystem() {
        voice_ = 0;
        system_ = nullptr;
    }

private:
    AudioSystem* System();

    AudioSystem* system_ = nullptr;
    VoiceId voice_ = 0;
    bool playing_ = false;
    bool paused_ = false;
    float time_ = 0.0f;
    float startAt_ = 0.0f;  // a time set while stopped: where the next Play starts

    static inline float groupVolume_[2] = {1.0f, 1.0f};
};

}  // namespace engine
