// The progress-file stream: a small binary record stream that holds exactly one
// object, a string. Only this one layout is written and read:
//
//   00  int32 1  int32 -1  int32 1  int32 0     serialization header record
//   06  int32 1  varint length  UTF-8 text      object string record (root)
//   0B                                          message end record
//
// Integers are little-endian; the length counts UTF-8 bytes, 7 bits per byte,
// least significant group first, high bit on every byte but the last.
#pragma once

#include "engine/base/Result.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class BinaryObjectStream {
public:
    // Fixed parts of the layout, for tests and tools.
    static constexpr std::uint8_t kHeaderRecord = 0x00;
    static constexpr std::uint8_t kObjectStringRecord = 0x06;
    static constexpr std::uint8_t kMessageEndRecord = 0x0B;
    static constexpr std::size_t kHeaderSize = 17;  // record type + four int32
    static constexpr std::size_t kMaxLengthBytes = 5;

    // The text must be UTF-8 and shorter than 2^31 bytes (larger throws
    // std::length_error; progress records are a few hundred bytes).
    static std::vector<std::uint8_t> WriteString(std::string_view text);

    // Checks every record and every length against the bytes present. The
    // error is one line starting "progress stream: " and saying what is wrong
    // and at which byte offset.
    static Result<std::string> ReadString(std::span<const std::uint8_t> bytes);

    // The 7-bit variable-length integer on its own.
    static void AppendLength(std::vector<std::uint8_t>& out, std::uint32_t length);
};

}  // namespace engine
