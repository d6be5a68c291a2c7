/*
 * Simulates playback as plain bookkeeping: Play stores a clip and a start time in a voice slot,
 * Update moves that time on, and Status reports it. Ids are slot numbers counted from 1, and calls
 * with an unknown or destroyed id do nothing or return an empty result.
 */
#include "engine/audio/NullAudioBackend.h"

#include <cmath>

namespace engine {

VoiceId NullAudioBackend::CreateVoice() {
    if (!free_.empty()) {
        // The slot freed last is reused first: with voices 1, 2 and 3, destroying 2 makes the next
        // call return 2 again. Callers must therefore forget an id once they destroy it.
        const VoiceId id = free_.back();
        free_.pop_back();
        voices_[id - 1] = Voice{};
        voices_[id - 1].used = true;
        return id;
    }
    voices_.push_back(Voice{});
    voices_.back().used = true;
    return static_cast<VoiceId>(voices_.size());
}

NullAudioBackend::Voice* NullAudioBackend::Find(VoiceId id) {
    if (id == 0 || id > voices_.size() || !voices_[id - 1].used) return nullptr;
    return &voices_[id - 1];
}

// The pointer may dangle after a later CreateVoice, since growing voices_ can move the slots.
const NullAudioBackend::Voice* NullAudioBackend::voice(VoiceId id) const {
    return const_cast<NullAudioBackend*>(this)->Find(id);
}

void NullAudioBackend::DestroyVoice(VoiceId id) {
    // Resetting the slot clears `used`, so a second destroy finds nothing and the id cannot enter
    // free_ twice.
    if (Voice* v = Find(id)) {
        *v = Voice{};
        free_.push_back(id);
    }
}

void NullAudioBackend::Play(VoiceId id, const AudioClipPtr& clip, float startTime,
                            const VoiceParams& params) {
    Voice* v = Find(id);
    if (!v) return;
    v->clip = clip;
    v->params = params;
    v->playing = clip != nullptr;
    v->paused = false;
    v->time = startTime;
}

void NullAudioBackend::SetPaused(VoiceId id, bool paused) {
    if (Voice* v = Find(id); v && v->playing) v->paused = paused;
}

void NullAudioBackend::Stop(VoiceId id) {
    if (Voice* v = Find(id)) {
        v->playing = v->paused = false;
        v->time = 0.0f;
    }
}

void NullAudioBackend::SetParams(VoiceId id, const VoiceParams& params) {
    if (Voice* v = Find(id)) v->params = params;
}

void NullAudioBackend::Seek(VoiceId id, float time) {
    if (Voice* v = Find(id)) v->time = time;
}

VoiceStatus NullAudioBackend::Status(VoiceId id) const {
    const Voice* v = voice(id);
    if (!v) return {};
    return {v->playing, v->paused, v->time};
}

void NullAudioBackend::Update(float dt) {
    if (allPaused_ || dt <= 0.0f) return;
    for (Voice& v : voices_) {
        if (!v.used || !v.playing || v.paused || !v.clip) continue;
        const float length = v.clip->Length();
        v.time += dt * std::max(0.0f, v.params.pitch);
        // Tested before the loop case, because fmod by zero gives NaN; an empty clip ends even
        // when looping.
        if (length <= 0.0f) {
            v.playing = false;
            v.time = 0.0f;
        } else if (v.time >= length) {
            if (v.params.loop) {
                // Keeps the overshoot: a 2 s clip at 1.9 s with dt 0.3 and pitch 2 reaches 2.5 and
                // continues at 0.5.
                v.time = std::fmod(v.time, length);
            } else {
                // A device rewinds a finished source; so do we.
                v.playing = false;
                v.time = 0.0f;
            }
        }
    }
}

}  // namespace engine
