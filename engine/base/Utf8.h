// Utf8: the one reading of UTF-8 the engine uses, for the progress stream's check,
// the JSON escaper and the font's decoder. Well-formed means what the standard
// says: no overlong forms, no UTF-16 surrogates, nothing past U+10FFFF.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

class Utf8 {
public:
    static constexpr uint32_t kReplacement = 0xFFFD;

    struct Sequence {
        uint32_t codepoint = kReplacement;  // U+FFFD when the bytes are malformed
        size_t length = 1;                  // bytes it takes, at least 1
        bool valid = false;
    };

    // The sequence starting at text[at] (at < text.size()). A malformed one is one
    // byte long, so a reader that skips it resumes at the very next byte.
    static Sequence Decode(std::string_view text, size_t at);
    // Offset of the first byte that starts no well-formed sequence, or npos.
    static size_t FindInvalid(std::string_view text);
};

}  // namespace engine
