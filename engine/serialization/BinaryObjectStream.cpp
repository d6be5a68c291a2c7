/*
 * Packs one string into a fixed binary frame and unpacks it again, accepting only the exact layout
 * it writes. The reader walks forward with a single offset, and each step checks that the bytes it
 * needs are present before it touches them. Bad input comes back as an error with the reason,
 * while an oversized string given to the writer throws. A change to the layout has to be made on
 * both sides.
 */
#include "engine/serialization/BinaryObjectStream.h"

#include <cstdio>
#include <limits>
#include <stdexcept>

#include "engine/base/Utf8.h"

namespace engine {

namespace {

// Works on the unsigned value so the shifts are well defined for negatives too: 1 becomes 01 00 00
// 00 and -1 becomes FF FF FF FF.
void AppendInt32(std::vector<std::uint8_t>& out, std::int32_t value) {
    const auto bits = static_cast<std::uint32_t>(value);
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(static_cast<std::uint8_t>(bits >> shift));
}

// Does no bounds check; the caller must have made sure that four bytes are present from `at`.
std::int32_t ReadInt32(std::span<const std::uint8_t> bytes, std::size_t at) {
    std::uint32_t bits = 0;
    for (int i = 0; i < 4; ++i) bits |= static_cast<std::uint32_t>(bytes[at + i]) << (8 * i);
    return static_cast<std::int32_t>(bits);
}

std::string Hex(std::uint8_t byte) {
    char text[8];
    std::snprintf(text, sizeof text, "0x%02X", byte);
    return text;
}

Error Fail(const std::string& what) {
    return Error("progress stream: " + what);
}

}  // namespace

// Sends the low 7 bits first. 300 gives AC, which is its low 7 bits (2C) with the high bit set,
// then 300 >> 7 = 02. Zero skips the loop and still writes one byte, 00.
void BinaryObjectStream::AppendLength(std::vector<std::uint8_t>& out, std::uint32_t length) {
    while (length >= 0x80) {
        out.push_back(static_cast<std::uint8_t>(length | 0x80));
        length >>= 7;
    }
    out.push_back(static_cast<std::uint8_t>(length));
}

std::vector<std::uint8_t> BinaryObjectStream::WriteString(std::string_view text) {
    // This bound makes the cast to 32 bits below lossless and matches the largest length
    // ReadString accepts.
    if (text.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()))
        throw std::length_error("progress stream: string longer than 2^31-1 bytes");
    std::vector<std::uint8_t> out;
    // Room for the longest length prefix, so the appends do not reallocate. "Hi" fills 26 bytes:
    // 17 of header, 1 + 4 for the record and its id, 1 of length, 2 of text and 1 of end.
    out.reserve(kHeaderSize + 1 + 4 + kMaxLengthBytes + text.size() + 1);
    out.push_back(kHeaderRecord);
    AppendInt32(out, 1);   // root id
    AppendInt32(out, -1);  // header id
    AppendInt32(out, 1);   // major version
    AppendInt32(out, 0);   // minor version
    out.push_back(kObjectStringRecord);
    AppendInt32(out, 1);  // object id, the root
    AppendLength(out, static_cast<std::uint32_t>(text.size()));
    // The encoding is not checked here; text that is not UTF-8 would be written and then refused
    // by ReadString.
    out.insert(out.end(), text.begin(), text.end());
    out.push_back(kMessageEndRecord);
    return out;
}

Result<std::string> BinaryObjectStream::ReadString(std::span<const std::uint8_t> bytes) {
    const std::size_t size = bytes.size();
    if (size == 0) return Fail("empty input (0 bytes)");

    // Serialization header.
    if (bytes[0] != kHeaderRecord)
        return Fail("broken header: record type at offset 0 is " + Hex(bytes[0]) +
                    ", expected 0x00 (serialization header)");
    // Comes after the type check, so a short file of some other kind is reported by its wrong
    // first byte and not as truncated.
    if (size < kHeaderSize)
        return Fail("broken header: truncated, " + std::to_string(size) + " of " +
                    std::to_string(kHeaderSize) + " header bytes present");
    struct Expected {
        const char* name;
        std::size_t offset;
        std::int32_t value;
    };
    // The offsets are 4 apart starting at 1, right after the record type, and the size check above
    // covers them all.
    for (const Expected& field :
         {Expected{"root id", 1, 1}, Expected{"header id", 5, -1}, Expected{"major version", 9, 1},
          Expected{"minor version", 13, 0}}) {
        const std::int32_t actual = ReadInt32(bytes, field.offset);
        if (actual != field.value)
            return Fail("broken header: " + std::string(field.name) + " at offset " +
                        std::to_string(field.offset) + " is " + std::to_string(actual) +
                        ", expected " + std::to_string(field.value));
    }

    // Root record: must be the string.
    std::size_t at = kHeaderSize;
    if (at >= size) return Fail("truncated: no root record after the header (offset 17)");
    if (bytes[at] != kObjectStringRecord)
        return Fail("root record at offset 17 has type " + Hex(bytes[at]) +
                    ", not an object string record (0x06)");
    ++at;
    // `at` does not exceed `size` here, so the subtraction cannot wrap around.
    if (size - at < 4)
        return Fail("truncated: object id at offset 18 needs 4 bytes, " +
                    std::to_string(size - at) + " present");
    const std::int32_t objectId = ReadInt32(bytes, at);
    if (objectId != 1)
        return Fail("string record at offset 17 has object id " + std::to_string(objectId) +
                    ", expected the root id 1");
    at += 4;

    // Length prefix.
    const std::size_t lengthAt = at;
    // Five groups of 7 bits make 35 bits, which would overflow a 32-bit value; the range is
    // checked after the loop.
    std::uint64_t length = 0;
    std::size_t used = 0;
    for (;;) {
        // Tested before the next byte is read, so a run of bytes with the high bit set stops after
        // five.
        if (used == kMaxLengthBytes)
            return Fail("malformed string length at offset " + std::to_string(lengthAt) +
                        ": more than 5 bytes");
        if (at >= size)
            return Fail("truncated: string length at offset " + std::to_string(lengthAt) +
                        " ends after " + std::to_string(used) + " byte(s)");
        const std::uint8_t byte = bytes[at++];
        // Each byte adds 7 bits above the earlier ones: AC 02 gives 44 + (2 << 7) = 300.
        length |= static_cast<std::uint64_t>(byte & 0x7F) << (7 * used);
        ++used;
        if ((byte & 0x80) == 0) {
            // A final zero group adds nothing: 85 00 would mean 5, just like 05. Refusing it
            // leaves one valid encoding per length, while a lone 00 is still the empty string.
            if (used > 1 && byte == 0)
                return Fail("malformed string length at offset " + std::to_string(lengthAt) +
                            ": overlong encoding (" + std::to_string(used) +
                            " bytes for a value that needs fewer)");
            break;
        }
    }
    if (length > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max()))
        return Fail("malformed string length at offset " + std::to_string(lengthAt) + ": " +
                    std::to_string(length) + " exceeds 2^31-1");
    // Compares with the bytes left and does not add to `at`, so a huge length cannot overflow. It
    // also keeps the subspan below within the input.
    if (length > size - at)
        return Fail("string length " + std::to_string(length) + " at offset " +
                    std::to_string(lengthAt) + " exceeds the " + std::to_string(size - at) +
                    " byte(s) present after it");

    const auto text = bytes.subspan(at, static_cast<std::size_t>(length));
    // `bad` is relative to the text, so `at` is added to report the offset in the whole stream.
    if (const std::size_t bad = Utf8::FindInvalid(
            std::string_view(reinterpret_cast<const char*>(text.data()), text.size()));
        bad != std::string::npos)
        return Fail("string text is not valid UTF-8 (byte " + Hex(text[bad]) + " at offset " +
                    std::to_string(at + bad) + ")");
    at += text.size();

    // Message end, and nothing after it.
    if (at >= size)
        return Fail("truncated: message end record (0x0B) missing at offset " + std::to_string(at));
    if (bytes[at] != kMessageEndRecord)
        return Fail("expected message end record (0x0B) at offset " + std::to_string(at) +
                    ", found " + Hex(bytes[at]) + " (a stream holds exactly one string)");
    ++at;
    // `at` is now one past the end record, so anything left over is refused.
    if (at != size)
        return Fail(std::to_string(size - at) +
                    " trailing byte(s) after the message end at offset " + std::to_string(at - 1));

    return std::string(reinterpret_cast<const char*>(text.data()), text.size());
}

}  // namespace engine
