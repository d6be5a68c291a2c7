/*
 * Chooses a sound backend at start and then, frame by frame, carries state between the audio
 * components and that backend. BeginFrame pushes parameters, advances the backend by real time and
 * reads statuses back into the sources; EndFrame pushes parameters again, with the listener, once
 * the frame's changes are in. A source keeps one lasting voice, while a one-shot gets a voice of
 * its own that is destroyed when the sound ends or its owner goes. Components are held through
 * Ref, whose Get can come back null once the object is gone.
 */
#include "engine/audio/AudioSystem.h"

#include <cstdlib>
#include <cstring>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/audio/OpenALAudioBackend.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/util/Log.h"

namespace engine {
namespace {
AudioSystem::Options DefaultOptions() {
    AudioSystem::Options o;
    const char* env = std::getenv("RIDGELINE_AUDIO");
    if (env && std::strcmp(env, "null") == 0) o.backend = AudioSystem::Backend::Null;
    return o;
}
}  // namespace

AudioSystem::AudioSystem(Engine& engine) : AudioSystem(engine, DefaultOptions()) {}

AudioSystem::AudioSystem(Engine&, Options options) {
    // These settings are static and outlive an AudioSystem, so a new one resets them; otherwise
    // the previous one's volumes and pause would carry over.
    AudioListener::volume = 1.0f;
    AudioListener::pause = false;
    AudioSource::SetGroupVolume(AudioGroup::Effects, 1.0f);
    AudioSource::SetGroupVolume(AudioGroup::Music, 1.0f);
    if (options.backend != Backend::Null) {
        backend_ = OpenALAudioBackend::Open();
        if (!backend_)
            Log::Info("Audio: no sound device could be opened; sound runs silently (null backend)");
    }
    if (!backend_) {
        auto null = std::make_unique<NullAudioBackend>();
        // The raw pointer is taken before the move empties the unique_ptr; playsSound relies on it
        // to tell the backends apart.
        null_ = null.get();
        backend_ = std::move(null);
    }
    sources_.reserve(32);
    oneShots_.reserve(16);
}

// Sources that outlive the system drop their pointer and voice, so a later Stop or OnDestroy does
// not reach a destroyed object.
AudioSystem::~AudioSystem() {
    for (Ref<AudioSource>& s : sources_)
        if (AudioSource* src = s.Get()) src->DetachFromSystem();
}

void AudioSystem::Register(AudioSource& source) {
    for (const Ref<AudioSource>& s : sources_)
        if (s.Get() == &source) return;
    sources_.emplace_back(source);
}

void AudioSystem::Unregister(AudioSource& source) {
    if (source.voice()) ReleaseVoice(source.voice());
    std::erase_if(sources_, [&](const Ref<AudioSource>& s) { return !s || s.Get() == &source; });
    // One-shots die with their source.
    std::erase_if(oneShots_, [&](const OneShot& o) {
        if (o.owner.Get() != &source) return false;
        ReleaseVoice(o.voice);
        return true;
    });
}

void AudioSystem::Register(AudioListener& listener) {
    listeners_.emplace_back(listener);
}

void AudioSystem::Unregister(AudioListener& listener) {
    std::erase_if(listeners_,
                  [&](const Ref<AudioListener>& l) { return !l || l.Get() == &listener; });
}

VoiceId AudioSystem::AcquireVoice() {
    return backend_->CreateVoice();
}

void AudioSystem::ReleaseVoice(VoiceId voice) {
    if (voice) backend_->DestroyVoice(voice);
}

void AudioSystem::PlayOneShot(AudioSource& owner, const AudioClipPtr& clip, float volumeScale) {
    const VoiceId v = backend_->CreateVoice();
    // Without a voice the sound is dropped quietly; nothing is queued for later.
    if (!v) return;
    VoiceParams p = owner.CurrentParams(volumeScale);
    // A looping one-shot would keep reporting playing, and BeginFrame would not reclaim its voice.
    p.loop = false;
    backend_->Play(v, clip, 0.0f, p);
    oneShots_.push_back({v, Ref<AudioSource>(&owner), clip, volumeScale});
}

void AudioSystem::BeginFrame() {
    // Changes made since the last frame (pitch, loop) apply to the time that passed.
    SyncSources();
    // Pause is settled before Update, and statuses are read after it, so Refresh sees the time
    // this step produced.
    backend_->SetAllPaused(AudioListener::pause || Time::held());
    backend_->Update(Time::unscaledDeltaTime());
    for (const Ref<AudioSource>& s : sources_)
        if (AudioSource* src = s.Get(); src && src->voice())
            src->Refresh(backend_->Status(src->voice()));
    std::erase_if(oneShots_, [&](const OneShot& o) {
        if (o.owner && backend_->Status(o.voice).playing) return false;
        ReleaseVoice(o.voice);
        return true;
    });
}

void AudioSystem::SyncListener() {
    listener_ = ListenerParams{};
    // The first active listener in registration order wins; with none, the default ListenerParams
    // stay in place, and the gain is still applied.
    for (const Ref<AudioListener>& l : listeners_) {
        if (AudioListener* al = l.Get(); al && al->isActiveAndEnabled()) {
            const Transform& t = al->transform();
            listener_.position = t.position();
            listener_.forward = t.forward();
            listener_.up = t.up();
            break;
        }
    }
    listener_.gain = AudioListener::volume < 0.0f ? 0.0f : AudioListener::volume;
    backend_->SetListener(listener_);
}

void AudioSystem::SyncSources() {
    // Dead references go first, because the loop below uses Get() without a null check.
    std::erase_if(sources_, [](const Ref<AudioSource>& s) { return !s; });
    for (const Ref<AudioSource>& s : sources_)
        if (AudioSource* src = s.Get(); src->voice() && src->isPlaying())
            backend_->SetParams(src->voice(), src->CurrentParams());
    for (const OneShot& o : oneShots_)
        if (AudioSource* src = o.owner.Get()) {
            VoiceParams p = src->CurrentParams(o.volumeScale);
            p.loop = false;
            backend_->SetParams(o.voice, p);
        }
}

void AudioSystem::EndFrame() {
    SyncSources();
    SyncListener();
    // Repeated from BeginFrame because the pause flag or the held state may have changed during
    // the frame.
    backend_->SetAllPaused(AudioListener::pause || Time::held());
}

std::vector<AudioSystem::Sound> AudioSystem::Sounds() const {
    std::vector<Sound> out;
    for (const Ref<AudioSource>& s : sources_) {
        AudioSource* src = s.Get();
        if (!src || !src->voice() || !(src->isPlaying() || src->isPaused())) continue;
        const VoiceParams p = src->CurrentParams();
        out.push_back({s, src->clip, false, src->isPaused(), src->time(), p.gain, p.position});
    }
    for (const OneShot& o : oneShots_) {
        AudioSource* src = o.owner.Get();
        if (!src) continue;
        const VoiceStatus st = backend_->Status(o.voice);
        if (!st.playing) continue;
        const VoiceParams p = src->CurrentParams(o.volumeScale);
        out.push_back({o.owner, o.clip, true, false, st.time, p.gain, p.position});
    }
    return out;
}

}  // namespace engine
