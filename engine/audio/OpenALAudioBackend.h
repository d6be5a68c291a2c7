// OpenALAudioBackend: real sound through OpenAL Soft. One AL source per voice; clip
// samples are uploaded into one AL buffer per clip, cached by the clip's address and
// kept while the clip is alive. Engine space is left-handed (+z forward), OpenAL is
// right-handed, so z is negated on the way in.
#pragma once

#include <memory>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace engine {

class OpenALAudioBackend final : public AudioBackend {
public:
    // Opens the default device; null (after one log line) when there is none.
    static std::unique_ptr<OpenALAudioBackend> Open();
    ~OpenALAudioBackend() override;

    const char* name() const override { return "openal"; }
    VoiceId CreateVoice() override;
    void DestroyVoice(VoiceId voice) override;
    void Play(VoiceId voice, const AudioClipPtr& clip, float startTime,
              const VoiceParams& params) override;
    void SetPaused(VoiceId voice, bool paused) override;
    void Stop(VoiceId voice) override;
    void SetParams(VoiceId voice, const VoiceParams& params) override;
    void Seek(VoiceId voice, float time) override;
    VoiceStatus Status(VoiceId voice) const override;
    void SetListener(const ListenerParams& listener) override;
    void SetAllPaused(bool paused) override;
    void Update(float realSeconds) override;
    void Preload(const AudioClipPtr& clip) override {
        if (clip) BufferFor(clip);
    }

    size_t cachedBufferCount() const { return buffers_.size(); }

private:
    OpenALAudioBackend() = default;
    unsigned int BufferFor(const AudioClipPtr& clip);
    void PruneBuffers();

    struct Voice {
        bool used = false;
        unsigned int source = 0;
        AudioClipPtr clip;         // keeps the buffer's clip alive while it plays
        bool paused = false;       // paused by the game
        bool pausedByAll = false;  // paused by the global pause
    };
    struct CachedBuffer {
        const AudioClip* key = nullptr;
        std::weak_ptr<const AudioClip> clip;
        unsigned int buffer = 0;
    };
    Voice* Find(VoiceId id);
    const Voice* Find(VoiceId id) const;

    void* device_ = nullptr;   // ALCdevice*
    void* context_ = nullptr;  // ALCcontext*
    std::vector<Voice> voices_;
    std::vector<VoiceId> free_;
    std::vector<CachedBuffer> buffers_;
    bool allPaused_ = false;
    float sincePrune_ = 0.0f;
};

}  // namespace engine
