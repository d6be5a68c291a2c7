// AudioManager: the game's one music and effects player. Three channels (music, an
// ambient layer, effects) and the named clips; every request goes through the
// global sound switch. The first copy serves the whole run.
#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class AudioManager : public engine::Component {
public:
    // The live audio manager; the first one created wins.
    static inline engine::Ref<AudioManager> instance;
    // The sound switch. Not saved: every run starts with sound on.
    static inline bool isSoundOn = true;

    // --- Channels, set by the scene builder (replaced when missing) ---
    engine::Ref<engine::AudioSource> sfxSource;         // short effects
    engine::Ref<engine::AudioSource> soundSource;       // background music
    engine::Ref<engine::AudioSource> soundExtraSource;  // a level's ambient loop

    // --- Clips, set by the scene builder ---
    engine::AudioClipPtr BG;        // hunting-level music; also what resumeBGSound restarts
    engine::AudioClipPtr MainMenu;  // main-menu music
    engine::AudioClipPtr Click;     // every menu and HUD button
    engine::AudioClipPtr dead;      // the level is failed
    engine::AudioClipPtr tap;
    engine::AudioClipPtr Lion, Tiger, Lioness, Gurilla, Hyena;  // ambient animal loops
    engine::AudioClipPtr Rhino;                                 // the rhino's call

    // --- The mix, set by the scene builder. Levels are linear gains over every
    // request on the music and ambient channels; after a shot both duck to
    // duckLevel and come back over duckSeconds of real time. ---
    float musicLevel = 1.0f;
    float ambientLevel = 1.0f;
    float duckLevel = 1.0f;
    float duckSeconds = 0.0f;

    void Awake() override;
    void Update() override;

    // The player's music and effects volumes ("audio.musicVolume", "audio.effectsVolume")
    // as the gains of the two sound groups; run again whenever the settings change.
    static void ApplyVolumeSettings();

    // --- Requests. Volumes are linear gains 0..1. With the switch off a request only
    // sets up its channel (clip, volume, loop) so the right clip is ready when sound
    // comes back. A request without a clip does nothing. ---
    void PlaySingleBG(const engine::AudioClipPtr& clip, float v, bool loop);
    void PlaySingleExtraBG(const engine::AudioClipPtr& clip, float v, bool loop);
    void PlaySingleSFX(const engine::AudioClipPtr& clip, float v);
    void PlayOnShot(const engine::AudioClipPtr& clip, float v,
                    engine::Ref<engine::AudioSource> source);
    // Pauses the music; the next PlaySingleBG goes on from where it stopped.
    void stopSingle();
    void stopSFx(engine::Ref<engine::AudioSource> source);
    void stopExtraSFx(engine::Ref<engine::AudioSource> source);
    void resumeBGSound();
    // A shot was fired: the music and the ambient loop step back for a moment.
    void DuckForShot();

    // Names the source after the clip and sets it to play on creation, its loop,
    // volume and clip. A different clip stops what the source was playing, so the
    // source never sounds one clip while holding another.
    void setAudioPref(engine::AudioSource& source, const engine::AudioClipPtr& clip, bool loop,
                      float volume);
    // The source, or a new one hung under the main camera (it goes with that camera
    // at the next scene change, and the next request makes another).
    engine::Ref<engine::AudioSource> checkNullAudioSource(engine::Ref<engine::AudioSource> source);

private:
    void PlayOnChannel(engine::Ref<engine::AudioSource>& channel, const engine::AudioClipPtr& clip,
                       float v, bool loop);
    // Writes the channels' volumes: each request times its level and the duck.
    void ApplyMix();
    float DuckGain() const;

    float musicRequest_ = 1.0f, ambientRequest_ = 1.0f;
    float duckElapsed_ = -1.0f;  // real seconds since the last shot; negative: no duck
};
