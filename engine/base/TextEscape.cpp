/*
 * Rewrites text byte by byte so that control characters reach a JSON reader or a terminal as
 * visible escapes. Both writers first look for a short escape, and a null answer sends the byte on
 * to the numeric form or a plain copy. Only the JSON writer decodes UTF-8; the terminal writer
 * passes bytes from 0x80 up unchanged.
 */
#include "engine/base/TextEscape.h"

#include <cstdint>
#include <cstdio>

#include "engine/base/Utf8.h"

namespace engine {
namespace {

// What both rules write the same way.
const char* SharedEscape(unsigned char c) {
    switch (c) {
        case '\n':
            return "\\n";
        case '\r':
            return "\\r";
        case '\t':
            return "\\t";
        default:
            return nullptr;
    }
}

const char* JsonEscape(unsigned char c) {
    switch (c) {
        case '"':
            return "\\\"";
        case '\\':
            return "\\\\";
        case '\b':
            return "\\b";
        case '\f':
            return "\\f";
        default:
            return SharedEscape(c);
    }
}

const char* TerminalEscape(unsigned char c) {
    return c == 0x1b ? "\\e" : SharedEscape(c);
}

}  // namespace

void TextEscape::AppendJson(std::string& out, std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::size_t i = 0;
    while (i < text.size()) {
        const auto c = static_cast<std::uint8_t>(text[i]);
        if (c >= 0x80) {
            const Utf8::Sequence s = Utf8::Decode(text, i);
            if (s.valid)
                out.append(text.substr(i, s.length));
            else
                out += "\xEF\xBF\xBD";
            // A malformed sequence has length 1, so each bad byte gets its own U+FFFD: E2 82 41
            // yields two of them and then A.
            i += s.length;
            continue;
        }
        if (const char* e = JsonEscape(c)) {
            out += e;
        } else if (c < 0x20) {
            out += "\\u00";
            out.push_back(kHex[c >> 4]);
            out.push_back(kHex[c & 0xF]);
        } else {
            out.push_back(static_cast<char>(c));
        }
        ++i;
    }
}

std::string TextEscape::ForTerminal(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        // Where char is signed, a byte such as 0xC3 is negative and would pass the test for below
        // 0x20, so the comparison needs the unsigned value.
        const auto byte = static_cast<unsigned char>(c);
        if (const char* e = TerminalEscape(byte)) {
            out += e;
        } else if (byte < 0x20 || byte == 0x7f) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02x", byte);
            out += hex;
        } else {
            out += c;
        }
    }
    return out;
}

}  // namespace engine
