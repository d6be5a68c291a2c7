// The replay file's own format: what is written reads back (within its 2 mm and
// 16-bit rotation steps), and a damaged, truncated or newer file is refused in one line.
#include <gtest/gtest.h>

#include "game/level/ShotReplay.h"

namespace {

// Builds a small replay by hand: three samples 0.02 s apart and two tracks with three bones each.
// The tracks differ on purpose. Track 0 is the killed one and is present in all three samples,
// while track 1 is not killed and is missing from the last.
ShotReplay TwoSteps() {
    ShotReplay r;
    r.level = 3;
    r.kind = "Tiger";
    // 251.5 has an exact binary form, so the value itself adds no rounding of its own to the round
    // trip.
    r.distance = 251.5f;
    r.hitSample = 1;
    r.boneNames = {"Model", "body", "head"};
    for (int s = 0; s < 3; ++s) {
        ShotReplay::Sample sample;
        sample.time = 0.02f * static_cast<float>(s);
        sample.bulletInFlight = s < 2;
        sample.bullet = {10.0f * static_cast<float>(s), 1.5f, -200.0f};
        sample.eye = {{-45.0f, 7.6f, 45.0f}, glm::angleAxis(0.3f, engine::Vector3(0, 1, 0))};
        r.samples.push_back(sample);
    }
    for (int t = 0; t < 2; ++t) {
        ShotReplay::Track track;
        track.killed = t == 0;
        // For t = 0 this gives {1, 1, 1}, for t = 1 it gives {1, 1, 0}.
        track.present = {1, 1, static_cast<uint8_t>(t == 0)};
        // Bones go in sample by sample, with the bones of one sample next to each other, so each
        // track holds nine poses, the sample it is absent from included.
        for (int s = 0; s < 3; ++s)
            for (int b = 0; b < 3; ++b)
                track.bones.push_back(
                    {{100.0f + static_cast<float>(s + t * 30), 0.5f * static_cast<float>(b),
                      -180.0f - static_cast<float>(b)},
                     glm::angleAxis(-2.9f + static_cast<float>(b),
                                    glm::normalize(engine::Vector3(1, 2, static_cast<float>(s))))});
        r.tracks.push_back(track);
    }
    return r;
}

// Encodes and decodes in memory, without touching the disk. Counts, names, flags and the bullet
// must come back exactly; bone poses only within a tolerance.
TEST(ShotReplayTest, WhatIsWrittenReadsBack) {
    const ShotReplay r = TwoSteps();
    auto back = ShotReplay::Decode(r.Encode());
    ASSERT_TRUE(back) << back.error();
    EXPECT_EQ(back->level, 3);
    EXPECT_EQ(back->kind, "Tiger");
    EXPECT_FLOAT_EQ(back->distance, 251.5f);
    EXPECT_EQ(back->hitSample, 1u);
    EXPECT_EQ(back->boneNames, r.boneNames);
    ASSERT_EQ(back->samples.size(), 3u);
    EXPECT_FALSE(back->samples[2].bulletInFlight);
    EXPECT_EQ(back->samples[1].bullet, r.samples[1].bullet);
    ASSERT_EQ(back->tracks.size(), 2u);
    EXPECT_EQ(back->tracks[1].present, r.tracks[1].present);
    EXPECT_TRUE(back->tracks[0].killed);
    for (size_t t = 0; t < 2; ++t)
        for (size_t s = 0; s < 3; ++s) {
            // Leaves out sample 2 of track 1: nothing is asked of the bones of an animal that was
            // not there.
            if (!r.tracks[t].present[s]) continue;
            // The dot product of two unit quaternions is the cosine of half the angle between
            // them, so the 0.9999 below allows a turn of about 1.6 degrees.
            for (size_t b = 0; b < 3; ++b) {
                const auto& want = r.BoneAt(r.tracks[t], s, b);
                const auto& got = back->BoneAt(back->tracks[t], s, b);
                EXPECT_LT(glm::distance(want.position, got.position), 0.002f);
                // The same rotation, whatever the sign the file keeps.
                EXPECT_GT(std::abs(glm::dot(want.rotation, got.rotation)), 0.9999f);
            }
        }
}

TEST(ShotReplayTest, DamagedTruncatedAndNewerFilesAreRefusedInOneLine) {
    const std::vector<uint8_t> good = TwoSteps().Encode();
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        const char* says;
    };
    std::vector<Case> cases;
    // Works on a copy, so each case differs from the good file in a single byte and the cases
    // cannot affect one another.
    auto with = [&](size_t at, uint8_t v) {
        auto b = good;
        b[at] = v;
        return b;
    };
    cases.push_back({"empty", {}, "not a replay"});
    cases.push_back({"another file", with(0, 'X'), "not a replay"});
    // Byte 4 decides the answer about the version: one above the current is called newer, while 0
    // is called damaged.
    cases.push_back({"newer", with(4, ShotReplay::kVersion + 1), "newer"});
    cases.push_back({"version 0", with(4, 0), "damaged"});
    auto longer = good;
    longer.push_back(0);
    cases.push_back({"trailing bytes", longer, "damaged"});
    // Every shorter prefix of a good file is a truncated one.
    for (size_t n = 6; n < good.size(); ++n)
        cases.push_back({"prefix", {good.begin(), good.begin() + static_cast<long>(n)}, ""});
    for (const Case& c : cases) {
        auto r = ShotReplay::Decode(c.bytes);
        // Has to be an ASSERT, since the lines after it read the error, which a successful decode
        // does not have.
        ASSERT_FALSE(r) << c.what << " " << c.bytes.size();
        EXPECT_EQ(r.error().find('\n'), std::string::npos) << c.what;
        EXPECT_NE(r.error().find(c.says), std::string::npos) << c.what << ": " << r.error();
    }
}

}  // namespace
