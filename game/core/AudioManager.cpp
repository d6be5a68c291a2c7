#include "game/core/AudioManager.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/util/Log.h"
#include "game/core/Layers.h"

namespace {

bool HasClip(const engine::AudioClipPtr& clip, const char* request) {
    if (clip) return true;
    engine::Log::Debug("AudioManager: {} without a clip does nothing; set the clip in the scene",
                       request);
    return false;
}

}  // namespace

void AudioManager::Awake() {
    if (instance) {
        engine::Destroy(*this);
        return;
    }
    instance = this;
    engine::DontDestroyOnLoad(gameObject());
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
    channel = checkNullAudioSource(channel);
    if (!isSoundOn) {
        // Looping, so that the music runs on once sound is switched back on.
        setAudioPref(*channel, clip, true, v);
        return;
    }
    setAudioPref(*channel, clip, loop, v);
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
    if (!sfxSource->isPlaying()) sfxSource->Play();
}

void AudioManager::PlayOnShot(const engine::AudioClipPtr& clip, float v,
                              engine::Ref<engine::AudioSource> source) {
    if (!isSoundOn) return;
    if (!HasClip(clip, "PlayOnShot")) return;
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
