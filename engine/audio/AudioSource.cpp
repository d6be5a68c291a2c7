/*
 * Gives an object a voice in the sound backend and keeps its own record of playing, paused and
 * position. The first use looks up the AudioSystem and registers there; Play then acquires a voice
 * and hands the backend the clip, start time and current parameters. From there the system drives
 * it: it reads CurrentParams to update the voice and feeds the backend's status back through
 * Refresh, which is how time moves and a natural end is noticed.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/util/Log.h"

namespace engine {

AudioSystem* AudioSource::System() {
    if (!system_) {
        Engine* e = Engine::TryCurrent();
        if (!e) return nullptr;
        system_ = &e->Get<AudioSystem>();
        system_->Register(*this);
    }
    return system_;
}

void AudioSource::SetGroupVolume(AudioGroup g, float v) {
    groupVolume_[static_cast<int>(g)] = std::clamp(v, 0.0f, 1.0f);
}

float AudioSource::GroupVolume(AudioGroup g) {
    return groupVolume_[static_cast<int>(g)];
}

// Mute wins over the rest; otherwise the factors multiply, so volume 0.8, scale 0.5 and group gain
// 0.5 give 0.2. Negative products become 0, but there is no upper clamp here.
VoiceParams AudioSource::CurrentParams(float volumeScale) const {
    VoiceParams p;
    p.gain = mute ? 0.0f : std::max(0.0f, volume * volumeScale * GroupVolume(group));
    p.pitch = pitch;
    p.loop = loop;
    p.spatial = spatialBlend > 0.0f;
    p.position = transform().position();
    p.minDistance = minDistance;
    p.maxDistance = maxDistance;
    return p;
}

void AudioSource::Play() {
    if (!clip) {
        Log::Debug("AudioSource on \"{}\": Play without a clip does nothing; assign a clip first",
                   gameObject().name());
        return;
    }
    AudioSystem* sys = System();
    if (!sys) return;
    if (!voice_) voice_ = sys->AcquireVoice();
    // A time set while stopped is used once: it is clamped to the clip now assigned, since the
    // clip may have changed since SetTime, then cleared so the next Play starts at 0.
    const float start = std::clamp(startAt_, 0.0f, clip->Length());
    startAt_ = 0.0f;
    sys->backend().Play(voice_, clip, start, CurrentParams());
    playing_ = true;
    paused_ = false;
    time_ = start;
}

void AudioSource::PlayOneShot(const AudioClipPtr& oneShot, float volumeScale) {
    if (!oneShot) {
        Log::Debug("AudioSource on \"{}\": PlayOneShot without a clip does nothing",
                   gameObject().name());
        return;
    }
    if (AudioSystem* sys = System()) sys->PlayOneShot(*this, oneShot, volumeScale);
}

void AudioSource::Preload(const AudioClipPtr& toPlay) {
    if (AudioSystem* sys = System(); sys && toPlay && sys->playsSound())
        sys->backend().Preload(toPlay);
}

void AudioSource::Pause() {
    if (!playing_ || paused_ || !system_) return;
    system_->backend().SetPaused(voice_, true);
    paused_ = true;
}

void AudioSource::UnPause() {
    if (!playing_ || !paused_ || !system_) return;
    system_->backend().SetPaused(voice_, false);
    paused_ = false;
}

void AudioSource::Stop() {
    if (system_ && voice_) system_->backend().Stop(voice_);
    playing_ = paused_ = false;
    time_ = 0.0f;
    startAt_ = 0.0f;
}

void AudioSource::SetTime(float seconds) {
    const float length = clip ? clip->Length() : 0.0f;
    seconds = std::clamp(seconds, 0.0f, length);
    if (playing_ && system_ && voice_) {
        system_->backend().Seek(voice_, seconds);
        time_ = seconds;
    } else {
        startAt_ = seconds;
    }
}

void AudioSource::Refresh(const VoiceStatus& s) {
    if (!playing_) return;
    if (!s.playing) {
        // Finished on its own (end of a non-looping clip).
        playing_ = paused_ = false;
        time_ = 0.0f;
        return;
    }
    time_ = s.time;
}

void AudioSource::OnEnable() {
    System();
    if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() {
    Stop();
}

void AudioSource::OnDestroy() {
    // Unregister reads voice() to release the voice, so voice_ must still be set here and is
    // cleared afterwards.
    if (system_) system_->Unregister(*this);
    system_ = nullptr;
    voice_ = 0;
}

}  // namespace engine
