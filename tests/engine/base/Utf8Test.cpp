#include "engine/base/Utf8.h"

#include <gtest/gtest.h>

#include <string_view>

#include "engine/render/resources/Font.h"

namespace {

using engine::Utf8;

struct Utf8Case {
    std::string_view bytes;
    uint32_t codepoint;  // of the first sequence
    size_t length;       // bytes the first sequence takes
    size_t firstInvalid;
};

constexpr size_t kNone = std::string_view::npos;
constexpr uint32_t kBad = Utf8::kReplacement;

class Utf8Test : public ::testing::TestWithParam<Utf8Case> {};

TEST_P(Utf8Test, DecodesTheFirstSequenceAndFindsTheFirstMalformedByte) {
    const Utf8Case& c = GetParam();
    const Utf8::Sequence s = Utf8::Decode(c.bytes, 0);
    EXPECT_EQ(s.codepoint, c.codepoint);
    EXPECT_EQ(s.length, c.length);
    EXPECT_EQ(s.valid, c.codepoint != kBad);
    EXPECT_EQ(Utf8::FindInvalid(c.bytes), c.firstInvalid);
    // The font draws what the rest of the engine reads: an overlong '/' is no '/'.
    size_t at = 0;
    EXPECT_EQ(engine::Font::NextCodepoint(c.bytes, at), c.codepoint);
    EXPECT_EQ(at, c.length);
}

INSTANTIATE_TEST_SUITE_P(
    Sequences, Utf8Test,
    ::testing::Values(Utf8Case{"a", 'a', 1, kNone}, Utf8Case{"\xc3\xa9x", 0xE9, 2, kNone},
                      Utf8Case{"\xe2\x82\xac", 0x20AC, 3, kNone},
                      Utf8Case{"\xf0\x9f\xa6\x8c", 0x1F98C, 4, kNone},
                      Utf8Case{"\xf4\x8f\xbf\xbf", 0x10FFFF, 4, kNone},
                      // Overlong forms of '/' and of U+0000.
                      Utf8Case{"\xc0\xaf", kBad, 1, 0}, Utf8Case{"\xe0\x80\x80", kBad, 1, 0},
                      Utf8Case{"\xf0\x80\x80\xaf", kBad, 1, 0},
                      // A UTF-16 surrogate, and past U+10FFFF.
                      Utf8Case{"\xed\xa0\x80", kBad, 1, 0},
                      Utf8Case{"\xf4\x90\x80\x80", kBad, 1, 0},
                      // Cut short, a lone continuation byte, a lead that is never one.
                      Utf8Case{"\xe2\x82", kBad, 1, 0}, Utf8Case{"\x80", kBad, 1, 0},
                      Utf8Case{"\xff", kBad, 1, 0},
                      // A good start with a bad byte later.
                      Utf8Case{"ok\xc3(", 'o', 1, 2}));

}  // namespace
