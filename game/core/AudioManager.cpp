/*
 * Plays the music, the ambient layer and the effects, making a source on demand when a channel has
 * none. A music or ambient request is remembered at its asked volume, and ApplyMix multiplies that
 * by the channel's level and the current duck. DuckForShot starts the duck's clock, Update
 * advances it, and DuckGain turns it into a gain. Effects bypass this mix and take the requested
 * volume as it is.
 */
#include "game/core/AudioManager.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/util/Log.h"
#include "game/core/PhysicsLayersAndTags.h"
#include "game/core/PlayerSettings.h"

namespace {

// How long the beds stay fully ducked before they come back: the shot's crack
// and boom.
constexpr float kDuckHold = 0.15f;

bool HasClip(const engine::AudioClipPtr& clip, const char* request) {
    if (clip) return true;
    engine::Log::Debug("AudioManager: {} without a clip does nothing; set the clip in the scene",
                       request);
    return false;
}

}  // namespace

void AudioManager::Awake() {
    if (instance) {
        // Destroys the component, not its object, and returns before subscribing, so a later copy
        // adds no second settings listener.
        engine::Destroy(*this);
        return;
    }
    instance = this;
    engine::DontDestroyOnLoad(gameObject());
    ApplyVolumeSettings();
    PlayerSettings::Changed().AddListener(this, [] { ApplyVolumeSettings(); });
}

void AudioManager::ApplyVolumeSettings() {
    const engine::Config& config = engine::Engine::Current().config();
    engine::AudioSource::SetGroupVolume(engine::AudioGroup::Music,
                                        config.GetFloat("audio.musicVolume", 1.0f));
    engine::AudioSource::SetGroupVolume(engine::AudioGroup::Effects,
                                        config.GetFloat("audio.effectsVolume", 1.0f));
}

void AudioManager::Update() {
    if (duckElapsed_ < 0.0f) return;
    // Unscaled time keeps the return running while game time is slowed or stopped.
    duckElapsed_ += engine::Time::unscaledDeltaTime();
    // The clock goes negative before the last ApplyMix, so DuckGain gives exactly 1 and both
    // channels end at their full mix.
    if (duckElapsed_ >= kDuckHold + duckSeconds) duckElapsed_ = -1.0f;
    ApplyMix();
}

// A shot during a running duck starts the hold again. A level of 1 or no return time means no
// duck, which also keeps a zero duckSeconds from starting one that DuckGain would divide by.
void AudioManager::DuckForShot() {
    if (duckLevel >= 1.0f || duckSeconds <= 0.0f) return;
    duckElapsed_ = 0.0f;
    ApplyMix();
}

float AudioManager::DuckGain() const {
    if (duckElapsed_ < 0.0f) return 1.0f;
    const float level = std::clamp(duckLevel, 0.0f, 1.0f);
    if (duckElapsed_ <= kDuckHold) return level;
    // Back up evenly in decibels, which the ear hears as a steady return.
    const float t = std::min((duckElapsed_ - kDuckHold) / duckSeconds, 1.0f);
    // With duckLevel 0.25 and duckSeconds 1, at 0.65 s t is 0.5 and the gain is 0.25^0.5 = 0.5.
    // The floor is for level 0, whose power would stay 0 until the very end and then jump to full.
    return std::pow(std::max(level, 1e-3f), 1.0f - t);
}

void AudioManager::ApplyMix() {
    const float duck = DuckGain();
    if (soundSource) soundSource->volume = musicRequest_ * musicLevel * duck;
    if (soundExtraSource) soundExtraSource->volume = ambientRequest_ * ambientLevel * duck;
}

void AudioManager::PlaySingleBG(const engine::AudioClipPtr& clip, float v, bool loop) {
    if (!HasClip(clip, "PlaySingleBG")) return;
    PlayOnChannel(soundSource, clip, v, loop);
}

void AudioManager::PlaySingleExtraBG(const engine::AudioClipPtr& clip, float v, bool loop) {
    if (!HasClip(clip, "PlaySingleExtraBG")) return;
    PlayOnChannel(soundExtraSource, clip, v, loop);
}

void AudioManager::PlayOnChannel(engine::Ref<engine::AudioSource>& channel,
                                 const engine::AudioClipPtr& clip, float v, bool loop) {
    // The parameter refers to the member itself, so a new source is stored in its channel and the
    // address below tells music from ambient.
    channel = checkNullAudioSource(channel);
    (&channel == &soundSource ? musicRequest_ : ambientRequest_) = v;
    // Music and the ambient layer follow the music volume; everything else is an effect.
    channel->group = engine::AudioGroup::Music;
    if (!isSoundOn) {
        // Looping, so that the music runs on once sound is switched back on.
        setAudioPref(*channel, clip, true, v);
        ApplyMix();
        return;
    }
    // This writes the bare request as the volume; without ApplyMix after it, the channel's level
    // and a running duck would be missing.
    setAudioPref(*channel, clip, loop, v);
    ApplyMix();
    // Paused part-way: carry on from there rather than start over.
    if (channel->time() != 0.0f)
        channel->UnPause();
    else
        channel->Play();
}

void AudioManager::PlaySingleSFX(const engine::AudioClipPtr& clip, float v) {
    if (!HasClip(clip, "PlaySingleSFX")) return;
    if (!isSoundOn) {
        // No source is made while the switch is off.
        if (sfxSource) setAudioPref(*sfxSource, clip, true, v);
        return;
    }
    sfxSource = checkNullAudioSource(sfxSource);
    setAudioPref(*sfxSource, clip, false, v);
    // The same clip asked for again while it sounds is not restarted; a different one was stopped
    // by setAudioPref and starts here.
    if (!sfxSource->isPlaying()) sfxSource->Play();
}

void AudioManager::PlayOnShot(const engine::AudioClipPtr& clip, float v,
                              engine::Ref<engine::AudioSource> source) {
    if (!isSoundOn) return;
    if (!HasClip(clip, "PlayOnShot")) return;
    // A source made here is not stored in a channel or handed back to the caller.
    engine::Ref<engine::AudioSource> usable = checkNullAudioSource(source);
    setAudioPref(*usable, clip, false, v);
    if (!usable->isPlaying()) usable->Play();
}

void AudioManager::stopSingle() {
    if (soundSource && soundSource->isPlaying()) soundSource->Pause();
}

void AudioManager::stopSFx(engine::Ref<engine::AudioSource> source) {
    if (source) source->Stop();
}

void AudioManager::stopExtraSFx(engine::Ref<engine::AudioSource> source) {
    if (source) source->Stop();
}

void AudioManager::resumeBGSound() {
    if (!isSoundOn) return;
    if (!soundSource) {
        PlaySingleBG(instance ? instance->BG : BG, 0.3f, true);
        return;
    }
    if (!soundSource->isPlaying()) soundSource->Play();
}

void AudioManager::setAudioPref(engine::AudioSource& source, const engine::AudioClipPtr& clip,
                                bool loop, float volume) {
    if (clip) source.gameObject().SetName(clip->name);
    source.playOnAwake = true;
    source.loop = loop;
    source.volume = volume;
    // The comparison must come before the assignment below, which would make the two equal.
    if (source.clip != clip) source.Stop();
    source.clip = clip;
}

engine::Ref<engine::AudioSource>
AudioManager::checkNullAudioSource(engine::Ref<engine::AudioSource> source) {
    if (source) return source;
    engine::GameObject& go = engine::GameObject::Create("AudioSource");
    auto& created = go.AddComponent<engine::AudioSource>();
    if (engine::GameObject* camera = engine::GameObject::FindWithTag(Tags::MainCamera)) {
        go.transform().SetParent(&camera->transform(), false);
    } else {
        // Left in the active scene, it still goes at the next scene change.
        engine::Log::Debug(
            "AudioManager: no camera tagged \"MainCamera\"; the new audio source stays at the "
            "scene root");
    }
    return engine::Ref<engine::AudioSource>(created);
}
