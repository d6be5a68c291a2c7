/*
 * Decodes one UTF-8 sequence at a time and scans a text for the first malformed one. The lead byte
 * fixes the length and the limits on the second byte; a failed check returns the default Sequence,
 * which is invalid, one byte long and U+FFFD.
 */
#include "engine/base/Utf8.h"

namespace engine {

Utf8::Sequence Utf8::Decode(std::string_view text, size_t at) {
    const auto byte = [&](size_t k) { return static_cast<uint8_t>(text[at + k]); };
    const uint8_t lead = byte(0);
    if (lead < 0x80) return {lead, 1, true};
    // The second byte's range carries the rules against overlong forms (E0, F0),
    // surrogates (ED) and code points past U+10FFFF (F4).
    size_t length = 0;
    uint8_t low = 0x80, high = 0xBF;
    uint32_t code = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, code = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, code = lead & 0x0F;
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, code = lead & 0x07;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        return {};
    }
    // Must come before the reads of later bytes, which have no bounds check of their own.
    if (text.size() - at < length) return {};
    if (byte(1) < low || byte(1) > high) return {};
    for (size_t k = 1; k < length; ++k) {
        if (byte(k) < 0x80 || byte(k) > 0xBF) return {};
        // Each continuation byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
        code = (code << 6) | (byte(k) & 0x3F);
    }
    return {code, length, true};
}

size_t Utf8::FindInvalid(std::string_view text) {
    for (size_t i = 0; i < text.size();) {
        const Sequence s = Decode(text, i);
        if (!s.valid) return i;
        i += s.length;
    }
    return std::string_view::npos;
}

}  // namespace engine
