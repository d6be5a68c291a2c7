// AudioClip: a block of 16-bit PCM samples that audio sources play.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

struct AudioClip {
    std::string name;
    int frequency = 44100;         // samples per second per channel
    int channels = 1;              // 1 mono, 2 interleaved stereo
    std::vector<int16_t> samples;  // interleaved when stereo

    // Length in seconds.
    float Length() const {
        if (frequency <= 0 || channels <= 0) return 0.0f;
        return static_cast<float>(samples.size() / static_cast<size_t>(channels)) /
               static_cast<float>(frequency);
    }
};

// Clips are shared: many sources may play one clip, and the sound backend keeps
// its uploaded copy alive as long as someone holds the clip.
using AudioClipPtr = std::shared_ptr<const AudioClip>;

}  // namespace engine
