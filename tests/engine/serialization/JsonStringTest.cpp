/*
 * Appends texts as quoted JSON strings and reads them back with nlohmann's parser, an independent
 * judge of the escaping. Valid text must return unchanged, while bytes that are not valid UTF-8
 * must return as replacement characters, so that the output stays loadable.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/serialization/JsonString.h"

using engine::JsonString;

struct JsonStringCase {
    std::string text;
    std::string expected;  // what a JSON reader gets back
};

class JsonStringTest : public ::testing::TestWithParam<JsonStringCase> {};

TEST_P(JsonStringTest, ReadsBackAsTheTextWithBrokenUtf8Replaced) {
    std::string out;
    JsonString::Append(out, GetParam().text);
    // With exceptions turned off, malformed output yields a discarded value, which is not a
    // string, so the next check fails and prints the text.
    const auto parsed = nlohmann::json::parse(out, nullptr, false);
    ASSERT_TRUE(parsed.is_string()) << out;
    EXPECT_EQ(parsed.get<std::string>(), GetParam().expected);
}

// The text with a zero byte is given its length of 9, since a plain literal would end at the zero.
// EF BF BD is the replacement character U+FFFD, one for each broken byte: the cut sequence gives
// two, the surrogate three.
INSTANTIATE_TEST_SUITE_P(
    Texts, JsonStringTest,
    ::testing::Values(JsonStringCase{"plain", "plain"}, JsonStringCase{"", ""},
                      JsonStringCase{"say \"hi\"", "say \"hi\""},
                      JsonStringCase{"C:\\path\\", "C:\\path\\"},
                      JsonStringCase{"line\nbreak\ttab\r", "line\nbreak\ttab\r"},
                      JsonStringCase{std::string("nul\0bell\x07", 9),
                                     std::string("nul\0bell\x07", 9)},
                      JsonStringCase{"caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x8E\xAF",
                                     "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x8E\xAF"},
                      // A lone continuation byte, a cut sequence, an overlong slash, a surrogate.
                      JsonStringCase{"a\x80z", "a\xEF\xBF\xBDz"},
                      JsonStringCase{"end\xE2\x82", "end\xEF\xBF\xBD\xEF\xBF\xBD"},
                      JsonStringCase{"\xC0\xAF", "\xEF\xBF\xBD\xEF\xBF\xBD"},
                      JsonStringCase{"\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"}));

// Append adds to what the string already holds and supplies the quotes itself.
TEST(JsonString, LeavesOrdinaryTextAsItIs) {
    std::string out = "x=";
    JsonString::Append(out, "LVL0");
    EXPECT_EQ(out, "x=\"LVL0\"");
}
