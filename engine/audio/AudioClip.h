// AudioClip: a block of 16-bit PCM samples that audio sources play. A synthesised
// clip may come before its samples (`deferred`): its length is known at once and the
// samples are made when a sound output first needs them, or by whoever prepares them.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/DeferredSamples.h"

namespace engine {

struct AudioClip {
    std::string name;
    int frequency = 44100;         // samples per second per channel
    int channels = 1;              // 1 mono, 2 interleaved stereo
    std::vector<int16_t> samples;  // interleaved when stereo; empty when `deferred` is set
    // Set in a clip whose samples are made on first need; they are in it, not in `samples`.
    std::shared_ptr<const DeferredSamples> deferred;

    // The samples, wherever they are; a deferred clip's are made now if they were not yet.
    const std::vector<int16_t>& Pcm() const { return deferred ? deferred->Get() : samples; }
    // Samples of all channels, without making any.
    size_t SampleCount() const { return deferred ? deferred->count() : samples.size(); }

    // Length in seconds.
    float Length() const {
        if (frequency <= 0 || channels <= 0) return 0.0f;
        return static_cast<float>(SampleCount() / static_cast<size_t>(channels)) /
               static_cast<float>(frequency);
    }
};

// Clips are shared: many sources may play one clip, and the sound backend keeps
// its uploaded copy alive as long as someone holds the clip.
using AudioClipPtr = std::shared_ptr<const AudioClip>;

}  // namespace engine
