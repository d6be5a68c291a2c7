/*
 * Checks the byte layout that wraps one string in a binary object stream, both written and read. A
 * stream is 17 header bytes, a string record type, a 4-byte object id, a length prefix of 1 to 5
 * bytes, the UTF-8 text and an end byte, so the prefix starts at offset 22. Valid texts must
 * survive the round trip, and known lengths must give known prefixes. Damaged streams are built
 * from one good stream by small helpers, and each must be rejected with a message that names the
 * problem.
 */
#include "engine/serialization/BinaryObjectStream.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <string>
#include <vector>

namespace {

using engine::BinaryObjectStream;
using Bytes = std::vector<std::uint8_t>;

const std::string kGameData = R"({"Levels":[true,false,false],"RemoveAds":false,"MaxPigs":2})";

Bytes Concat(Bytes head, const std::string& text, Bytes tail) {
    head.insert(head.end(), text.begin(), text.end());
    head.insert(head.end(), tail.begin(), tail.end());
    return head;
}

TEST(BinaryObjectStreamTest, GameDataExampleByteForByte) {
    // The length appears in the expected bytes as 0x3B, which is 59, so editing the text means
    // changing that byte as well.
    ASSERT_EQ(kGameData.size(), 59u);
    const Bytes expected =
        Concat({0x00, 0x01, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0x01, 0x00, 0x00,
                0x00, 0x00, 0x00, 0x00, 0x00, 0x06, 0x01, 0x00, 0x00, 0x00, 0x3B},
               kGameData, {0x0B});
    const Bytes written = BinaryObjectStream::WriteString(kGameData);
    // 22 bytes before the prefix, 1 prefix byte, 59 text bytes and 1 end byte make 83.
    EXPECT_EQ(written.size(), 83u);
    EXPECT_EQ(written, expected);

    auto read = BinaryObjectStream::ReadString(expected);
    ASSERT_TRUE(read.ok()) << read.error();
    EXPECT_EQ(read.value(), kGameData);
}

TEST(BinaryObjectStreamTest, LengthCountsUtf8Bytes) {
    const std::string text = "{\"name\":\"Jäger 🐗\"}";  // 17 characters, 22 bytes
    ASSERT_EQ(text.size(), 22u);
    const Bytes written = BinaryObjectStream::WriteString(text);
    // The index is the offset of the prefix and the value is the text's byte count; that both are
    // 22 is a coincidence. A length below 128 fits in one prefix byte.
    EXPECT_EQ(written[22], 22);
    EXPECT_EQ(written.size(), 22u + 1 + 22 + 1);
    EXPECT_EQ(BinaryObjectStream::ReadString(written).value(), text);
}

// A length and the exact prefix bytes it must produce.
struct LengthCase {
    std::uint32_t length;
    Bytes encoded;
};

class StreamLengthTest : public ::testing::TestWithParam<LengthCase> {};

TEST_P(StreamLengthTest, PrefixEncodingAndRoundTrip) {
    const auto& c = GetParam();
    Bytes prefix;
    // The prefix holds seven bits per byte, lowest group first, with the top bit set while more
    // bytes follow. For 300 = 2 * 128 + 44 that gives 44 + 0x80 = 0xAC, then 0x02.
    BinaryObjectStream::AppendLength(prefix, c.length);
    EXPECT_EQ(prefix, c.encoded);
    // The largest length is checked for its prefix only, since a round trip would need a text of 2
    // GiB.
    if (c.length > 100000) return;
    const std::string text(c.length, 'x');
    const Bytes written = BinaryObjectStream::WriteString(text);
    EXPECT_EQ(Bytes(written.begin() + 22, written.begin() + 22 + c.encoded.size()), c.encoded);
    EXPECT_EQ(written.size(), 22 + c.encoded.size() + c.length + 1);
    auto read = BinaryObjectStream::ReadString(written);
    ASSERT_TRUE(read.ok()) << read.error();
    EXPECT_EQ(read.value(), text);
}

// The values sit on both sides of the points where the prefix grows: 127 and 128, then 16383 and
// 16384. The last is the largest signed 32-bit length and takes all five bytes.
INSTANTIATE_TEST_SUITE_P(Lengths, StreamLengthTest,
                         ::testing::Values(LengthCase{0, {0x00}}, LengthCase{127, {0x7F}},
                                           LengthCase{128, {0x80, 0x01}},
                                           LengthCase{300, {0xAC, 0x02}},
                                           LengthCase{16383, {0xFF, 0x7F}},
                                           LengthCase{16384, {0x80, 0x80, 0x01}},
                                           LengthCase{0x7FFFFFFF, {0xFF, 0xFF, 0xFF, 0xFF, 0x07}}));

// Every stream here is rejected; the fragment must appear in the one-line error.
struct BadCase {
    // Also becomes the test's name, so it must stay unique after its spaces and signs are replaced
    // by underscores.
    const char* name;
    Bytes bytes;
    const char* fragment;
};

// The base for the damaged streams: the prefix is at offset 22, the text at 23 to 25 and the end
// byte at 26.
Bytes Good() {
    return BinaryObjectStream::WriteString("abc");
}  // 22 + 1 + 3 + 1 = 27 bytes

// Replaces one byte of the good stream; the offset must be below 27, as the index is not checked.
Bytes With(std::size_t at, std::uint8_t value) {
    Bytes b = Good();
    b[at] = value;
    return b;
}

// Keeps the first bytes of the good stream. A size above 27 would pad with zeros instead of
// cutting.
Bytes Cut(std::size_t size) {
    Bytes b = Good();
    b.resize(size);
    return b;
}

// Puts the prefix in as given, without matching it to the text that follows, so the two can
// disagree. With prefix 0x10 and 3 text bytes the stream claims 16 bytes while only 4 remain, the
// end byte included.
Bytes WithLength(Bytes prefix, std::size_t textBytes) {
    Bytes b = Good();
    b.resize(22);
    b.insert(b.end(), prefix.begin(), prefix.end());
    b.insert(b.end(), textBytes, 'x');
    b.push_back(0x0B);
    return b;
}

class BadStreamTest : public ::testing::TestWithParam<BadCase> {};

TEST_P(BadStreamTest, RejectedWithMessage) {
    const auto& c = GetParam();
    auto read = BinaryObjectStream::ReadString(c.bytes);
    ASSERT_FALSE(read.ok()) << c.name;
    // Searching backwards from position 0 can match only at the very start, so this tests for a
    // prefix.
    EXPECT_EQ(read.error().rfind("progress stream: ", 0), 0u) << read.error();
    EXPECT_NE(read.error().find(c.fragment), std::string::npos) << c.name << ": " << read.error();
    EXPECT_EQ(read.error().find('\n'), std::string::npos);
}

// The cases follow the order of the stream, from the header to the bytes after its end. Cut(25)
// leaves 25 - 23 = 2 text bytes of the 3 announced. The prefix 0x83 0x00 also means 3, but spends
// two bytes on it and is refused. The byte 0xC3 opens a two-byte character that the following 'b'
// cannot complete.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadStreamTest,
    ::testing::Values(
        BadCase{"empty", {}, "empty"},
        BadCase{"not a header", With(0, 0x06), "record type at offset 0 is 0x06"},
        BadCase{"header cut", Cut(9), "9 of 17 header bytes"},
        BadCase{"root id", With(1, 0x02), "root id at offset 1 is 2"},
        BadCase{"header id", With(5, 0x00), "header id"},
        BadCase{"major version", With(9, 0x02), "major version"},
        BadCase{"minor version", With(13, 0x01), "minor version"},
        BadCase{"header only", Cut(17), "no root record"},
        BadCase{"root is a class record", With(17, 0x05), "not an object string record"},
        BadCase{"root is message end", With(17, 0x0B), "not an object string record"},
        BadCase{"object id cut", Cut(20), "object id"},
        BadCase{"object id", With(18, 0x02), "object id 2"},
        BadCase{"length missing", Cut(22), "string length at offset 22 ends after 0"},
        BadCase{"length continues past end",
                [] {
                    Bytes b = Cut(23);
                    // The top bit promises another length byte, but the stream ends here.
                    b[22] = 0x80;
                    return b;
                }(),
                "ends after 1 byte(s)"},
        BadCase{"length of six bytes", WithLength({0x80, 0x80, 0x80, 0x80, 0x80, 0x01}, 0),
                "more than 5 bytes"},
        BadCase{"length beyond int32", WithLength({0xFF, 0xFF, 0xFF, 0xFF, 0x0F}, 0),
                "exceeds 2^31-1"},
        BadCase{"overlong length", WithLength({0x83, 0x00}, 3), "overlong"},
        BadCase{"length exceeds bytes", WithLength({0x10}, 3), "exceeds the 4 byte(s)"},
        BadCase{"huge length", WithLength({0xFF, 0xFF, 0xFF, 0xFF, 0x07}, 3), "exceeds the"},
        BadCase{"text cut", Cut(25), "exceeds the 2 byte(s)"},
        BadCase{"message end missing", Cut(26), "message end record (0x0B) missing"},
        BadCase{"wrong end record", With(26, 0x06), "found 0x06"},
        BadCase{"trailing bytes",
                [] {
                    Bytes b = Good();
                    b.push_back(0x00);
                    b.push_back(0x0B);
                    return b;
                }(),
                "2 trailing byte(s)"},
        BadCase{"invalid utf8", With(23, 0xC3), "not valid UTF-8"},
        BadCase{"text cut to nothing", WithLength({0x03}, 0), "exceeds the 1 byte(s)"}),
    [](const auto& info) {
        // googletest accepts only letters, digits and underscores in the names of parameterised
        // tests.
        std::string name = info.param.name;
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return name;
    });

TEST(BinaryObjectStreamTest, RejectsEncodedSurrogate) {
    // These bytes encode U+D800, half of a surrogate pair, which UTF-8 forbids. The writer still
    // produces a stream for it; the reader is the one that refuses.
    const std::string surrogate = "\xED\xA0\x80";
    auto read = BinaryObjectStream::ReadString(BinaryObjectStream::WriteString(surrogate));
    ASSERT_FALSE(read.ok());
    EXPECT_NE(read.error().find("UTF-8"), std::string::npos);
}

}  // namespace
