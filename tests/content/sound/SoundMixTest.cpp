// The mix at the player, worked out from the rendered clips and the gains the
// game plays them at: a shot must stand at least 12 dB over the music and wind
// bed together with a level's ambient animal loop.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string_view>
#include <vector>

#include "content/sound/GameSounds.h"
#include "content/sound/SoundMix.h"

namespace {

using content::GameSounds;

// Gains the game plays at: the level flow asks for the music (wind inside it) at
// full volume and the level's animal loop at half, under the mix's channel
// levels; the rifle fires its shot at full (PlayOneShot).
constexpr float kMusicGain = 1.0f * content::SoundMix::kMusicLevel;
constexpr float kAmbientGain = 0.5f * content::SoundMix::kAmbientLevel;
constexpr float kShotGain = 1.0f;
constexpr double kWindow = 0.1;  // seconds: about how the ear sums loudness

// Levels in dB full scale of each 100 ms window of a signal.
std::vector<double> WindowLevels(const std::vector<float>& s, int rate) {
    const size_t n = static_cast<size_t>(kWindow * rate);
    std::vector<double> out;
    for (size_t start = 0; start + n <= s.size(); start += n / 2) {
        double sum = 0.0;
        for (size_t i = start; i < start + n; ++i) sum += static_cast<double>(s[i]) * s[i];
        out.push_back(10.0 * std::log10(std::max(sum / static_cast<double>(n), 1e-12)));
    }
    return out;
}

std::vector<float> Scaled(const engine::AudioClip& clip, float gain) {
    std::vector<float> out(clip.Pcm().size());
    for (size_t i = 0; i < out.size(); ++i) out[i] = gain * clip.Pcm()[i] / 32768.0f;
    return out;
}

double Percentile(std::vector<double> v, double p) {
    std::sort(v.begin(), v.end());
    return v[static_cast<size_t>(p * static_cast<double>(v.size() - 1))];
}

}  // namespace

TEST(SoundMixTest, ShotsStandTwelveDecibelsOverTheBed) {
    const GameSounds sounds;
    const auto music = sounds.Get("BG");
    ASSERT_TRUE(music);
    for (std::string_view ambient : {"(none)", "Lion", "Tiger", "Lioness", "Gurilla", "Hyena"}) {
        // The bed as the player hears it: the music with its wind, and the
        // level's animal loop summed in sample by sample.
        std::vector<float> bed = Scaled(*music, kMusicGain);
        if (ambient != "(none)") {
            const auto loop = sounds.Get(ambient);
            ASSERT_TRUE(loop);
            const std::vector<float> animal = Scaled(*loop, kAmbientGain);
            for (size_t i = 0; i < bed.size(); ++i) bed[i] += animal[i % animal.size()];
        }
        // Its loud moments, not its average: a shot must cut through a swell.
        const double bedDb = Percentile(WindowLevels(bed, music->frequency), 0.95);
        for (std::string_view shot : {"Shot", "Shot2"}) {
            const auto clip = sounds.Get(shot);
            ASSERT_TRUE(clip);
            const std::vector<double> levels =
                WindowLevels(Scaled(*clip, kShotGain), clip->frequency);
            const double shotDb = *std::max_element(levels.begin(), levels.end());
            std::printf("%s over music, wind + %s: %.1f dB (shot %.1f dBFS, bed %.1f dBFS)\n",
                        std::string(shot).c_str(), std::string(ambient).c_str(), shotDb - bedDb,
                        shotDb, bedDb);
            EXPECT_GE(shotDb - bedDb, 12.0) << shot << " over the music and " << ambient;
        }
    }
}
