// AudioSystem: owns the sound backend and keeps sources and the listener in step with
// it. Backend choice: OpenAL Soft when a device opens, else the null backend (one log
// line, never a failure); headless runs ask for the null backend directly. The
// environment variable RIDGELINE_AUDIO=null forces it too (for test machines with a
// sound card).
#pragma once

#include <memory>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/core/Ref.h"
#include "engine/core/Subsystem.h"

namespace engine {

class AudioListener;
class AudioSource;
class Engine;
class NullAudioBackend;

class AudioSystem final : public Subsystem {
public:
    enum class Backend { Auto, OpenAL, Null };
    struct Options {
        Backend backend = Backend::Auto;
    };

    explicit AudioSystem(Engine& engine);
    AudioSystem(Engine& engine, Options options);
    ~AudioSystem() override;

    AudioBackend& backend() { return *backend_; }
    const char* backendName() const { return backend_->name(); }
    // The null backend when it is the one in use (tests inspect it), else null.
    NullAudioBackend* nullBackend() { return null_; }
    // Whether anybody hears it: with the null backend no clip's samples are ever read,
    // so sounds made on demand need not be made.
    bool playsSound() const { return null_ == nullptr; }

    // What is sounding now: every playing or paused source voice and every one-shot.
    struct Sound {
        Ref<AudioSource> source;
        AudioClipPtr clip;
        bool oneShot = false;
        bool paused = false;
        float time = 0.0f;
        float gain = 1.0f;
        Vector3 position{0.0f};
    };
    std::vector<Sound> Sounds() const;
    const ListenerParams& listener() const { return listener_; }

    // --- Sources and listeners (called by the components) ---
    void Register(AudioSource& source);
    void Unregister(AudioSource& source);
    void Register(AudioListener& listener);
    void Unregister(AudioListener& listener);
    VoiceId AcquireVoice();
    void ReleaseVoice(VoiceId voice);
    void PlayOneShot(AudioSource& owner, const AudioClipPtr& clip, float volumeScale);

    // Real time advances and finished sounds are noticed here.
    void BeginFrame() override;
    // Positions, gains and the listener go to the backend after everything moved.
    void EndFrame() override;

private:
    struct OneShot {
        VoiceId voice;
        Ref<AudioSource> owner;
        AudioClipPtr clip;
        float volumeScale;
    };
    void SyncSources();
    void SyncListener();

    std::unique_ptr<AudioBackend> backend_;
    NullAudioBackend* null_ = nullptr;
    std::vector<Ref<AudioSource>> sources_;
    std::vector<Ref<AudioListener>> listeners_;
    std::vector<OneShot> oneShots_;
    ListenerParams listener_;
};

}  // namespace engine
