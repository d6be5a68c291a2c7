// NullAudioBackend: plays nothing but keeps every voice's clip, time and state as a
// device would (time advances by real seconds x pitch; a non-looping voice stops at
// the clip's end), so headless runs and tests behave like real ones and can ask what
// is playing and where.
#pragma once

#include <vector>

#include "engine/audio/AudioBackend.h"

namespace engine {

class NullAudioBackend final : public AudioBackend {
public:
    struct Voice {
        bool used = false;
        AudioClipPtr clip;
        VoiceParams params;
        bool playing = false;
        bool paused = false;
        float time = 0.0f;
    };

    // Room for a hunt's worth of sounds at once, so a new voice in play takes no
    // allocation (the list still grows past it).
    NullAudioBackend() {
        voices_.reserve(128);
        free_.reserve(128);
    }

    const char* name() const override { return "null"; }
    VoiceId CreateVoice() override;
    void DestroyVoice(VoiceId voice) override;
    void Play(VoiceId voice, const AudioClipPtr& clip, float startTime,
              const VoiceParams& params) override;
    void SetPaused(VoiceId voice, bool paused) override;
    void Stop(VoiceId voice) override;
    void SetParams(VoiceId voice, const VoiceParams& params) override;
    void Seek(VoiceId voice, float time) override;
    VoiceStatus Status(VoiceId voice) const override;
    void SetListener(const ListenerParams& listener) override { listener_ = listener; }
    void SetAllPaused(bool paused) override { allPaused_ = paused; }
    void Update(float realSeconds) override;

    // --- What tests ask ---
    const ListenerParams& listener() const { return listener_; }
    const Voice* voice(VoiceId id) const;
    bool allPaused() const { return allPaused_; }

private:
    Voice* Find(VoiceId id);
    std::vector<Voice> voices_;  // id = index + 1
    std::vector<VoiceId> free_;
    ListenerParams listener_;
    bool allPaused_ = false;
};

}  // namespace engine
