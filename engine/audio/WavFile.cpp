/*
 * Converts between AudioClip and WAV bytes, in 16-bit PCM with one or two channels. Load reads a
 * whole file and passes it to Decode, which walks the RIFF chunks, checks the format and copies
 * the samples into a new clip; Save writes what Encode builds, a fixed 44-byte header followed by
 * the samples. Numbers are assembled byte by byte, so the host's byte order does not matter. Bad
 * input comes back as a Failure that names its source.
 */
#include "engine/audio/WavFile.h"

#include <cstring>
#include <fstream>
#include <iterator>

namespace engine {
namespace {
constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatExtensible = 0xFFFE;

// Low byte first: 0x44, 0xAC gives 0xAC44, which is 44100. The caller must have checked that both
// bytes exist.
uint16_t U16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}
uint32_t U32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
void Put16(std::vector<uint8_t>& out, uint16_t v) {
    out.push_back(static_cast<uint8_t>(v & 0xFF));
    out.push_back(static_cast<uint8_t>(v >> 8));
}
void Put32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>((v >> (8 * i)) & 0xFF));
}
void PutTag(std::vector<uint8_t>& out, const char* tag) {
    // Byte by byte: GCC 12 misreads a ranged insert into a reserved vector as an overflow.
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(tag[i]));
}

Result<AudioClipPtr> Fail(const std::string& source, const std::string& why) {
    return Result<AudioClipPtr>::Failure("WAV " + source + ": " + why);
}
}  // namespace

Result<AudioClipPtr> WavFile::Load(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return Fail(path.string(), "cannot be opened (check that the file exists)");
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
    if (in.bad()) return Fail(path.string(), "read error");
    return Decode(bytes.data(), bytes.size(), path.string());
}

// The format and data chunks may come in either order because the samples are copied after the
// walk; unknown chunks are skipped, and a repeated format or data chunk replaces the earlier one.
Result<AudioClipPtr> WavFile::Decode(const uint8_t* data, size_t size, const std::string& source) {
    if (size < 12 || std::memcmp(data, "RIFF", 4) != 0 || std::memcmp(data + 8, "WAVE", 4) != 0)
        return Fail(source, "not a RIFF/WAVE file");

    bool haveFormat = false;
    uint16_t channels = 0, bits = 0;
    uint32_t rate = 0;
    const uint8_t* pcm = nullptr;
    uint32_t pcmBytes = 0;

    size_t pos = 12;
    // Fewer than 8 bytes cannot hold a chunk header, so a short tail is ignored.
    while (pos + 8 <= size) {
        const uint8_t* chunk = data + pos;
        const uint32_t length = U32(chunk + 4);
        const size_t body = pos + 8;
        // Comparing with what remains avoids adding a length from the file to an offset, which
        // could wrap where size_t is 32 bits; the loop condition keeps size - body from going
        // below zero.
        if (length > size - body)
            return Fail(source, "truncated: chunk '" +
                                    std::string(reinterpret_cast<const char*>(chunk), 4) +
                                    "' claims " + std::to_string(length) + " bytes, " +
                                    std::to_string(size - body) + " remain");
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            if (length < 16) return Fail(source, "format chunk too short");
            uint16_t format = U16(data + body);
            channels = U16(data + body + 2);
            rate = U32(data + body + 4);
            bits = U16(data + body + 14);
            // The extensible layout keeps the real format code in the first two bytes of its
            // subformat id, 24 bytes into the chunk.
            if (format == kFormatExtensible && length >= 40) format = U16(data + body + 24);
            if (format != kFormatPcm)
                return Fail(source, "format " + std::to_string(format) +
                                        " is not PCM; save it as 16-bit PCM");
            if (bits != 16)
                return Fail(source, std::to_string(bits) +
                                        "-bit samples are not supported; save it as 16-bit PCM");
            if (channels != 1 && channels != 2)
                return Fail(source, std::to_string(channels) +
                                        " channels are not supported; use mono or stereo");
            if (rate == 0 || rate > 384000)
                return Fail(source, "sample rate " + std::to_string(rate) + " is invalid");
            haveFormat = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            pcm = data + body;
            pcmBytes = length;
        }
        // A length of 5 moves on by 6. If the last pad byte is absent, pos ends one past size and
        // the loop stops.
        pos = body + length + (length & 1u);  // chunks are padded to even sizes
    }
    if (!haveFormat) return Fail(source, "no format chunk");
    if (!pcm) return Fail(source, "no data chunk (truncated?)");
    // The format check left channels at 1 or 2, so this is 2 or 4 and the remainder is defined; 10
    // bytes of stereo are refused.
    const uint32_t frameBytes = 2u * channels;
    if (pcmBytes % frameBytes != 0)
        return Fail(source, "truncated: data ends inside a sample frame");

    auto clip = std::make_shared<AudioClip>();
    std::filesystem::path p(source);
    // For "sounds/door.wav" the clip is named "door".
    clip->name = p.stem().string();
    clip->frequency = static_cast<int>(rate);
    clip->channels = channels;
    clip->samples.resize(pcmBytes / 2);
    for (size_t i = 0; i < clip->samples.size(); ++i)
        clip->samples[i] = static_cast<int16_t>(U16(pcm + 2 * i));
    return AudioClipPtr(std::move(clip));
}

std::vector<uint8_t> WavFile::Encode(const AudioClip& clip) {
    const uint16_t channels = static_cast<uint16_t>(clip.channels == 2 ? 2 : 1);
    const uint32_t rate = static_cast<uint32_t>(clip.frequency > 0 ? clip.frequency : 44100);
    const std::vector<int16_t>& pcm = clip.Pcm();
    const uint32_t dataBytes = static_cast<uint32_t>(pcm.size() * 2);
    std::vector<uint8_t> out;
    out.reserve(44 + dataBytes);
    PutTag(out, "RIFF");
    // The RIFF size leaves out its own tag and size field: 44 header bytes less 8.
    Put32(out, 36 + dataBytes);
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    Put32(out, 16);
    Put16(out, kFormatPcm);
    Put16(out, channels);
    Put32(out, rate);
    // Bytes per second, then bytes per frame: 44100 Hz stereo gives 176400 and 4.
    Put32(out, rate * channels * 2);
    Put16(out, static_cast<uint16_t>(channels * 2));
    Put16(out, 16);
    PutTag(out, "data");
    Put32(out, dataBytes);
    for (int16_t s : pcm) Put16(out, static_cast<uint16_t>(s));
    return out;
}

Result<void> WavFile::Save(const std::filesystem::path& path, const AudioClip& clip) {
    const std::vector<uint8_t> bytes = Encode(clip);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) return Result<void>::Failure("WAV " + path.string() + ": cannot be written");
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    if (!out) return Result<void>::Failure("WAV " + path.string() + ": write failed (disk full?)");
    return Result<void>::Success();
}

}  // namespace engine
