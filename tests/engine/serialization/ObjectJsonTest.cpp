/*
 * Turns plain structs into JSON text and back, with each struct listing its fields through a
 * visitor template. Write walks that list to build the text; Overwrite reads into an existing
 * object and Read returns a new one. Overwriting keeps fields the text does not name, ignores
 * unknown keys, and changes nothing if any part is wrong. The structs below cover the supported
 * kinds, and since they have no comparison of their own, whole objects are compared by their
 * written text.
 */
#include "engine/serialization/ObjectJson.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace {

using engine::ObjectJson;

// The defaults matter: several tests expect them in the written text or expect them to survive a
// failed read.
struct GameData {
    std::vector<bool> Levels{true, false, false};
    bool RemoveAds = false;
    std::int32_t MaxPigs = 2;

    // One list serves both directions, as the visitor receives each key with a reference to its
    // field. The order of the calls is the order of the keys in the output.
    template <class V>
    void Fields(V& v) {
        v("Levels", Levels);
        v("RemoveAds", RemoveAds);
        v("MaxPigs", MaxPigs);
    }
};

// The unusual default id shows whether an object was built fresh or kept its earlier values.
struct Tier {
    std::string id = "unset";
    double weight = 1.0;

    template <class V>
    void Fields(V& v) {
        v("id", id);
        v("weight", weight);
    }
};

// One field for each supported kind, including nested lists, a nested object and a list of
// objects. The bad cases below refer to these keys by name.
struct Everything {
    std::int64_t big = 0;
    std::uint32_t count = 0;
    float volume = 0.1f;
    double ratio = 0.25;
    // Holds a quote, a backslash, a newline and a non-ASCII letter, so writing it needs escapes as
    // well as untouched UTF-8.
    std::string label = "a\"b\\c\n\u00e9";
    std::vector<std::int32_t> numbers{1, -2};
    std::vector<std::string> names{"x"};
    std::vector<std::vector<float>> grid{{1.5f}, {}};
    Tier main;
    std::vector<Tier> tiers{Tier{"High", 3.0}};

    template <class V>
    void Fields(V& v) {
        v("big", big);
        v("count", count);
        v("volume", volume);
        v("ratio", ratio);
        v("label", label);
        v("numbers", numbers);
        v("names", names);
        v("grid", grid);
        v("main", main);
        v("tiers", tiers);
    }
};

// A single float, so the tests can look at number formatting alone.
struct OneFloat {
    float f = 0;
    template <class V>
    void Fields(V& v) {
        v("f", f);
    }
};

TEST(ObjectJsonTest, WritesGameDataExactly) {
    EXPECT_EQ(ObjectJson::Write(GameData{}),
              R"({"Levels":[true,false,false],"RemoveAds":false,"MaxPigs":2})");
}

TEST(ObjectJsonTest, WritesEveryKindInDeclarationOrder) {
    Everything e;
    // This is -(2^53 + 1), which a double cannot hold, so a detour through double would change the
    // last digit.
    e.big = -9007199254740993;
    // Above the signed 32-bit maximum of 2147483647, so it would come out negative if treated as
    // signed.
    e.count = 4000000000u;
    EXPECT_EQ(ObjectJson::Write(e),
              "{\"big\":-9007199254740993,\"count\":4000000000,\"volume\":0.1,\"ratio\":0.25,"
              "\"label\":\"a\\\"b\\\\c\\n\u00e9\",\"numbers\":[1,-2],\"names\":[\"x\"],"
              "\"grid\":[[1.5],[]],\"main\":{\"id\":\"unset\",\"weight\":1},"
              "\"tiers\":[{\"id\":\"High\",\"weight\":3}]}");
}

TEST(ObjectJsonTest, RoundTripsEveryKind) {
    Everything e;
    // The lowest 64-bit value has no positive counterpart, which breaks code that negates before
    // it prints.
    e.big = std::numeric_limits<std::int64_t>::min();
    e.count = 7;
    e.volume = 1.0f / 3.0f;
    // The sum differs from 0.3 in its last bits, so it returns equal only if enough digits are
    // written.
    e.ratio = 0.1 + 0.2;
    e.numbers = {};
    e.grid = {{}, {2.0f, -0.0f}};
    e.tiers = {Tier{"A", 1e-300}, Tier{"B", 12345.678}};
    const std::string text = ObjectJson::Write(e);

    auto back = ObjectJson::Read<Everything>(text);
    ASSERT_TRUE(back.ok()) << back.error();
    // Equal text covers every field at once; the direct comparisons below check the floating-point
    // values themselves.
    EXPECT_EQ(ObjectJson::Write(back.value()), text);
    EXPECT_EQ(back->volume, e.volume);
    EXPECT_EQ(back->ratio, e.ratio);
    EXPECT_EQ(back->tiers[0].weight, 1e-300);
}

TEST(ObjectJsonTest, FloatsTakeShortestFormAndReadBackExactly) {
    EXPECT_EQ(ObjectJson::Write(OneFloat{0.1f}), R"({"f":0.1})");
    // The sign of zero must survive, and the value keeps its fraction, unlike other whole numbers,
    // which are written without one.
    EXPECT_EQ(ObjectJson::Write(OneFloat{-0.0f}), R"({"f":-0.0})");
    // Parsing to double and narrowing to float misses for this one; it must
    // still come back exactly.
    const float tricky = 7.038531e-26f;
    OneFloat back;
    ASSERT_TRUE(ObjectJson::Overwrite(back, ObjectJson::Write(OneFloat{tricky})).ok());
    EXPECT_EQ(back.f, tricky);

    // A cheap deterministic walk over many bit patterns (an LCG).
    std::uint32_t bits = 12345;
    for (int i = 0; i < 200000; ++i) {
        // Unsigned arithmetic wraps at 2^32, so the walk is well defined and the same on each run.
        bits = bits * 1664525u + 1013904223u;
        OneFloat in;
        // Copying the bytes gives the float this exact bit pattern without breaking the aliasing
        // rules.
        std::memcpy(&in.f, &bits, sizeof bits);
        // Infinities and NaNs have no JSON number and are written as null, so they cannot
        // round-trip.
        if (!std::isfinite(in.f)) continue;
        OneFloat out;
        ASSERT_TRUE(ObjectJson::Overwrite(out, ObjectJson::Write(in)).ok());
        // Compares bits, since == would treat 0.0 and -0.0 as equal.
        ASSERT_EQ(std::memcmp(&in.f, &out.f, sizeof in.f), 0) << ObjectJson::Write(in);
    }
}

// JSON has no infinity, so it is written as null, and null reads back into a floating-point field
// as NaN. The round trip therefore does not restore infinity, but the text still loads.
TEST(ObjectJsonTest, NonFiniteFloatsBecomeNull) {
    Tier t;
    t.weight = std::numeric_limits<double>::infinity();
    EXPECT_EQ(ObjectJson::Write(t), R"({"id":"unset","weight":null})");
    ASSERT_TRUE(ObjectJson::Overwrite(t, R"({"weight":null})").ok());
    EXPECT_TRUE(std::isnan(t.weight));
}

TEST(ObjectJsonTest, PartialObjectKeepsOtherFields) {
    GameData data;
    data.Levels = {true, true, false, false};
    data.RemoveAds = true;
    ASSERT_TRUE(ObjectJson::Overwrite(data, R"({"MaxPigs":5})").ok());
    EXPECT_EQ(data.MaxPigs, 5);
    EXPECT_EQ(data.Levels, (std::vector<bool>{true, true, false, false}));
    EXPECT_TRUE(data.RemoveAds);
}

// A list in the text replaces the old one entirely: five entries become two, not two new ones
// followed by three old ones, and an empty list clears it.
TEST(ObjectJsonTest, ShorterArrayReplacesWhole) {
    GameData data;
    data.Levels = {true, true, true, true, true};
    ASSERT_TRUE(ObjectJson::Overwrite(data, R"({"Levels":[false,true]})").ok());
    EXPECT_EQ(data.Levels, (std::vector<bool>{false, true}));
    ASSERT_TRUE(ObjectJson::Overwrite(data, R"({"Levels":[]})").ok());
    EXPECT_TRUE(data.Levels.empty());
}

// The unknown value may itself be nested; it is skipped whole and does not appear when the object
// is written again.
TEST(ObjectJsonTest, UnknownKeysIgnored) {
    GameData data;
    ASSERT_TRUE(
        ObjectJson::Overwrite(data, R"({"Coins":99,"MaxPigs":3,"Extra":{"a":[1,{}]}})").ok());
    EXPECT_EQ(data.MaxPigs, 3);
    EXPECT_EQ(ObjectJson::Write(data),
              R"({"Levels":[true,false,false],"RemoveAds":false,"MaxPigs":3})");
}

// A nested object is merged like the outer one, while a list is rebuilt, so its elements take the
// struct's defaults for whatever the text leaves out.
TEST(ObjectJsonTest, NestedObjectsOverwriteInPlaceArrayElementsStartFresh) {
    Everything e;
    e.main.weight = 9.0;
    ASSERT_TRUE(ObjectJson::Overwrite(e, R"({"main":{"id":"M"},"tiers":[{"weight":2}]})").ok());
    EXPECT_EQ(e.main.id, "M");
    EXPECT_EQ(e.main.weight, 9.0);  // not named: kept
    ASSERT_EQ(e.tiers.size(), 1u);
    EXPECT_EQ(e.tiers[0].id, "unset");  // element built from Tier's defaults
    EXPECT_EQ(e.tiers[0].weight, 2.0);
}

TEST(ObjectJsonTest, NonAsciiStringsRoundTrip) {
    Tier t;
    t.id = "Wildschwein \xF0\x9F\x90\x97 \xC3\xBC";
    const std::string text = ObjectJson::Write(t);
    EXPECT_NE(text.find("\xF0\x9F\x90\x97"), std::string::npos);  // kept as UTF-8
    Tier back;
    ASSERT_TRUE(ObjectJson::Overwrite(back, text).ok());
    EXPECT_EQ(back.id, t.id);
    // The raw literal passes the escapes to the parser as they stand. The last two are a surrogate
    // pair that must join into one four-byte character.
    ASSERT_TRUE(ObjectJson::Overwrite(back, R"({"id":"\u00fc\ud83d\udc17"})").ok());
    EXPECT_EQ(back.id, "\xC3\xBC\xF0\x9F\x90\x97");
}

// A stray byte in a string must not make the whole saved text unreadable. Only loading is checked
// here, not what the byte turns into.
TEST(ObjectJsonTest, InvalidUtf8InStringFieldStillWritesLoadableJson) {
    Tier t;
    t.id = "bad \xFF byte";
    Tier back;
    EXPECT_TRUE(ObjectJson::Overwrite(back, ObjectJson::Write(t)).ok());
}

// A text to reject and a fragment its error must contain, often the path of the offending value.
struct ObjectJsonBadCase {
    const char* text;
    const char* fragment;
};

class ObjectJsonBadTest : public ::testing::TestWithParam<ObjectJsonBadCase> {};

TEST_P(ObjectJsonBadTest, RejectedAndObjectUntouched) {
    Everything e;
    // Taken before the attempt, so that a field written ahead of the error would show up as a
    // difference at the end.
    const std::string before = ObjectJson::Write(e);
    auto result = ObjectJson::Overwrite(e, GetParam().text);
    ASSERT_FALSE(result.ok()) << GetParam().text;
    EXPECT_EQ(result.error().rfind("ObjectJson: ", 0), 0u) << result.error();
    EXPECT_NE(result.error().find(GetParam().fragment), std::string::npos) << result.error();
    EXPECT_EQ(result.error().find('\n'), std::string::npos) << result.error();
    EXPECT_EQ(ObjectJson::Write(e), before);  // all or nothing
}

// Deep even where no field is read: the parser builds the whole tree.
const std::string kTooDeep = "{\"unknown\":" + std::string(64, '[') + std::string(64, ']') + "}";

// Paths in the errors use dots for members and brackets for indexes, as in 'tiers[1].id'. The
// out-of-range numbers lie one past the limit of their field: 2^63, 2^32 and 2^31. In kTooDeep the
// outer object and 64 lists make 65 levels, one too many; it is a namespace-scope string, so the
// pointer taken from it stays valid while the tests run.
INSTANTIATE_TEST_SUITE_P(
    Cases, ObjectJsonBadTest,
    ::testing::Values(ObjectJsonBadCase{"", "malformed JSON"},
                      ObjectJsonBadCase{"{\"big\":1", "malformed JSON"},
                      ObjectJsonBadCase{"{\"big\":1}x", "malformed JSON"},
                      ObjectJsonBadCase{"{big:1}", "malformed JSON"},
                      ObjectJsonBadCase{"[1,2]", "expected a JSON object, found an array"},
                      ObjectJsonBadCase{"\"text\"", "found a string"},
                      // Earlier fields are valid: still nothing may be written.
                      ObjectJsonBadCase{R"({"big":5,"label":"new","count":-1})", "'count'"},
                      ObjectJsonBadCase{R"({"big":5,"volume":"loud"})",
                                        "'volume' must be a number, found a string"},
                      ObjectJsonBadCase{R"({"big":1.5})",
                                        "'big' must be an integer, found a floating-point number"},
                      ObjectJsonBadCase{R"({"big":9223372036854775808})", "out of range"},
                      ObjectJsonBadCase{R"({"count":4294967296})", "out of range"},
                      ObjectJsonBadCase{R"({"label":null})",
                                        "'label' must be a string, found null"},
                      ObjectJsonBadCase{R"({"numbers":[1,2,true]})",
                                        "'numbers[2]' must be an integer, found a boolean"},
                      ObjectJsonBadCase{R"({"numbers":{"0":1}})", "'numbers' must be an array"},
                      ObjectJsonBadCase{R"({"numbers":[2147483648]})", "'numbers[0]'"},
                      ObjectJsonBadCase{R"({"grid":[[1],[2,"x"]]})", "'grid[1][1]'"},
                      ObjectJsonBadCase{R"({"main":{"weight":[]}})", "'main.weight'"},
                      ObjectJsonBadCase{R"({"tiers":[{"id":"ok"},{"id":7}]})", "'tiers[1].id'"},
                      ObjectJsonBadCase{R"({"main":5})", "'main' must be an object"},
                      ObjectJsonBadCase{"{\"label\":\"\xFF\"}", "malformed JSON"},
                      ObjectJsonBadCase{kTooDeep.c_str(), "nested deeper than 64 levels"}));

// A 1 is not accepted as true. MaxPigs is valid in the same text, yet it keeps its default of 2
// because the whole read fails.
TEST(ObjectJsonTest, BoolFieldRejectsNumbers) {
    GameData data;
    auto result = ObjectJson::Overwrite(data, R"({"Levels":[true,1],"MaxPigs":9})");
    ASSERT_FALSE(result.ok());
    EXPECT_NE(result.error().find("'Levels[1]' must be a boolean"), std::string::npos);
    EXPECT_EQ(data.MaxPigs, 2);
}

}  // namespace
