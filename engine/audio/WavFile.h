// WavFile: reads and writes 16-bit PCM WAV files (mono or stereo) as AudioClips.
// Anything else (8/24/32-bit, float, compressed, more than two channels) and truncated
// or malformed files are refused with an error that names the file and the problem.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/base/Result.h"

namespace engine {

class WavFile {
public:
    static Result<AudioClipPtr> Load(const std::filesystem::path& path);
    // `source` names the bytes in errors and becomes the clip's name.
    static Result<AudioClipPtr> Decode(const uint8_t* data, size_t size, const std::string& source);

    static std::vector<uint8_t> Encode(const AudioClip& clip);
    static Result<void> Save(const std::filesystem::path& path, const AudioClip& clip);
};

}  // namespace engine
