/*
 * Maps voice ids to OpenAL sources and clips to OpenAL buffers. Play finds or uploads the clip's
 * buffer, attaches it to the voice's source, applies the parameters and starts it; Status later
 * asks OpenAL for the state and offset rather than tracking them here. Ids are slot numbers that
 * are reused after DestroyVoice, and lookups by id go through Find, so a zero or stale id is
 * ignored until its slot is taken again. Two pause flags per voice keep the game's own pause apart
 * from the global one. Update drops buffers whose clips are gone.
 */
#include "engine/audio/OpenALAudioBackend.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>

#include "engine/util/Log.h"

namespace engine {
namespace {
ALCdevice* Dev(void* p) {
    return static_cast<ALCdevice*>(p);
}
ALCcontext* Ctx(void* p) {
    return static_cast<ALCcontext*>(p);
}
// Buffers of clips nobody holds any more are released this often (seconds).
constexpr float kPruneInterval = 2.0f;
}  // namespace

std::unique_ptr<OpenALAudioBackend> OpenALAudioBackend::Open() {
    ALCdevice* device = alcOpenDevice(nullptr);
    if (!device) return nullptr;
    ALCcontext* context = alcCreateContext(device, nullptr);
    if (!context || !alcMakeContextCurrent(context)) {
        // Undone in reverse: a context belongs to its device, so it is destroyed before the device
        // is closed.
        if (context) alcDestroyContext(context);
        alcCloseDevice(device);
        return nullptr;
    }
    std::unique_ptr<OpenALAudioBackend> b(new OpenALAudioBackend());
    b->device_ = device;
    b->context_ = context;
    alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
    const ALCchar* name = alcGetString(device, ALC_DEVICE_SPECIFIER);
    Log::Info("Audio: OpenAL device \"{}\"", name ? name : "?");
    return b;
}

OpenALAudioBackend::~OpenALAudioBackend() {
    // Sources go before buffers, since OpenAL will not delete a buffer still attached to a source,
    // and both need the context, which stays current until they are gone.
    for (Voice& v : voices_)
        if (v.used) alDeleteSources(1, &v.source);
    for (CachedBuffer& b : buffers_) alDeleteBuffers(1, &b.buffer);
    alcMakeContextCurrent(nullptr);
    if (context_) alcDestroyContext(Ctx(context_));
    if (device_) alcCloseDevice(Dev(device_));
}

OpenALAudioBackend::Voice* OpenALAudioBackend::Find(VoiceId id) {
    if (id == 0 || id > voices_.size() || !voices_[id - 1].used) return nullptr;
    return &voices_[id - 1];
}
const OpenALAudioBackend::Voice* OpenALAudioBackend::Find(VoiceId id) const {
    return const_cast<OpenALAudioBackend*>(this)->Find(id);
}

VoiceId OpenALAudioBackend::CreateVoice() {
    ALuint source = 0;
    // Clears any earlier error, so the check below reports on alGenSources alone.
    alGetError();
    alGenSources(1, &source);
    if (alGetError() != AL_NO_ERROR) {
        Log::Error("Audio: OpenAL ran out of sources; a sound will stay silent");
        return 0;
    }
    VoiceId id;
    if (!free_.empty()) {
        id = free_.back();
        free_.pop_back();
    } else {
        // Growing the list may move the voices, so a Voice pointer from Find must not be kept
        // across CreateVoice.
        voices_.emplace_back();
        id = static_cast<VoiceId>(voices_.size());
    }
    voices_[id - 1] = Voice{true, source, nullptr, false, false};
    return id;
}

void OpenALAudioBackend::DestroyVoice(VoiceId id) {
    Voice* v = Find(id);
    if (!v) return;
    alSourceStop(v->source);
    alSourcei(v->source, AL_BUFFER, 0);
    alDeleteSources(1, &v->source);
    *v = Voice{};
    free_.push_back(id);
}

// Returns 0 for an empty or failed clip; a failure is not cached, so the next request tries the
// upload again.
unsigned int OpenALAudioBackend::BufferFor(const AudioClipPtr& clip) {
    // A freed clip's address can be given to a new clip, so a matching key is not enough: the weak
    // pointer must still lead to this same clip.
    for (CachedBuffer& b : buffers_)
        if (b.key == clip.get() && !b.clip.expired() && b.clip.lock() == clip) return b.buffer;
    if (clip->SampleCount() == 0 || clip->frequency <= 0) return 0;
    // A deferred clip's samples are made here if nobody prepared them yet.
    const std::vector<int16_t>& pcm = clip->Pcm();
    ALuint buffer = 0;
    alGetError();
    alGenBuffers(1, &buffer);
    // The size is in bytes, two per 16-bit sample: 1000 samples are passed as 2000.
    alBufferData(buffer, clip->channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, pcm.data(),
                 static_cast<ALsizei>(pcm.size() * 2), clip->frequency);
    if (alGetError() != AL_NO_ERROR) {
        Log::Error("Audio: OpenAL could not take clip \"{}\"; it stays silent", clip->name);
        alDeleteBuffers(1, &buffer);
        return 0;
    }
    buffers_.push_back({clip.get(), clip, buffer});
    return buffer;
}

void OpenALAudioBackend::PruneBuffers() {
    // A voice holds its clip strongly until it gets another one or is destroyed, so a buffer
    // attached to a source does not expire here.
    std::erase_if(buffers_, [](CachedBuffer& b) {
        if (!b.clip.expired()) return false;
        alDeleteBuffers(1, &b.buffer);
        return true;
    });
}

void OpenALAudioBackend::SetParams(VoiceId id, const VoiceParams& p) {
    Voice* v = Find(id);
    if (!v) return;
    const ALuint s = v->source;
    alSourcef(s, AL_GAIN, std::max(0.0f, p.gain));
    // OpenAL refuses a pitch of 0 or below; the slowest it takes stands in.
    alSourcef(s, AL_PITCH, std::clamp(p.pitch, 0.01f, 8.0f));
    alSourcei(s, AL_LOOPING, p.loop ? AL_TRUE : AL_FALSE);
    // A flat sound is placed at the origin relative to the listener, so it has no direction or
    // distance and follows the listener around.
    alSourcei(s, AL_SOURCE_RELATIVE, p.spatial ? AL_FALSE : AL_TRUE);
    if (p.spatial) {
        alSource3f(s, AL_POSITION, p.position.x, p.position.y, -p.position.z);
        alSourcef(s, AL_REFERENCE_DISTANCE, std::max(0.01f, p.minDistance));
        alSourcef(s, AL_MAX_DISTANCE, std::max(p.minDistance, p.maxDistance));
    } else {
        alSource3f(s, AL_POSITION, 0.0f, 0.0f, 0.0f);
    }
}

void OpenALAudioBackend::Play(VoiceId id, const AudioClipPtr& clip, float startTime,
                              const VoiceParams& params) {
    Voice* v = Find(id);
    if (!v) return;
    alSourceStop(v->source);
    alSourcei(v->source, AL_BUFFER, 0);
    v->clip = clip;
    v->paused = false;
    if (!clip) return;
    const ALuint buffer = BufferFor(clip);
    if (!buffer) return;
    alSourcei(v->source, AL_BUFFER, static_cast<ALint>(buffer));
    SetParams(id, params);
    alSourcef(v->source, AL_SEC_OFFSET, std::max(0.0f, startTime));
    if (allPaused_) {
        // Cue it up; the global resume starts it.
        alSourcePause(v->source);
        v->pausedByAll = true;
    } else {
        alSourcePlay(v->source);
    }
}

void OpenALAudioBackend::SetPaused(VoiceId id, bool paused) {
    Voice* v = Find(id);
    if (!v) return;
    ALint state = 0;
    alGetSourcei(v->source, AL_SOURCE_STATE, &state);
    // alSourcePlay would restart a finished sound from its beginning, so a voice that is neither
    // playing nor paused is left alone.
    if (state != AL_PLAYING && state != AL_PAUSED) return;
    v->paused = paused;
    if (paused)
        alSourcePause(v->source);
    else if (!allPaused_)
        alSourcePlay(v->source);
}

void OpenALAudioBackend::Stop(VoiceId id) {
    if (Voice* v = Find(id)) {
        alSourceStop(v->source);
        alSourceRewind(v->source);
        v->paused = false;
    }
}

void OpenALAudioBackend::Seek(VoiceId id, float time) {
    if (Voice* v = Find(id)) alSourcef(v->source, AL_SEC_OFFSET, std::max(0.0f, time));
}

VoiceStatus OpenALAudioBackend::Status(VoiceId id) const {
    const Voice* v = Find(id);
    if (!v) return {};
    ALint state = 0;
    ALfloat offset = 0.0f;
    alGetSourcei(v->source, AL_SOURCE_STATE, &state);
    alGetSourcef(v->source, AL_SEC_OFFSET, &offset);
    VoiceStatus s;
    // A paused voice counts as playing, so AudioSource does not take a pause for the clip's end.
    s.playing = state == AL_PLAYING || state == AL_PAUSED;
    s.paused = v->paused;
    s.time = s.playing ? offset : 0.0f;
    return s;
}

void OpenALAudioBackend::SetListener(const ListenerParams& l) {
    alListener3f(AL_POSITION, l.position.x, l.position.y, -l.position.z);
    // OpenAL takes forward and then up in one array of six, with z flipped in both to match the
    // positions.
    const ALfloat orientation[6] = {l.forward.x, l.forward.y, -l.forward.z,
                                    l.up.x,      l.up.y,      -l.up.z};
    alListenerfv(AL_ORIENTATION, orientation);
    alListenerf(AL_GAIN, std::max(0.0f, l.gain));
}

void OpenALAudioBackend::SetAllPaused(bool paused) {
    if (paused == allPaused_) return;
    allPaused_ = paused;
    for (Voice& v : voices_) {
        if (!v.used) continue;
        ALint state = 0;
        alGetSourcei(v.source, AL_SOURCE_STATE, &state);
        if (paused && state == AL_PLAYING) {
            alSourcePause(v.source);
            v.pausedByAll = true;
        } else if (!paused && v.pausedByAll) {
            v.pausedByAll = false;
            // A voice the game paused during the global pause stays paused until SetPaused resumes
            // it.
            if (!v.paused) alSourcePlay(v.source);
        }
    }
}

void OpenALAudioBackend::Update(float realSeconds) {
    sincePrune_ += realSeconds;
    if (sincePrune_ >= kPruneInterval) {
        sincePrune_ = 0.0f;
        PruneBuffers();
    }
}

}  // namespace engine
