/*
 * Keeps one constant table of seven moods and hands out the entry for a level number. The table is
 * filled during static initialisation, and each entry's prop settings come from the Scatter
 * helper, which scales the ScatterDef defaults instead of listing absolute counts. Nothing is
 * changed after that: For turns any level number into a table index and returns a reference into
 * the table. The position of an entry in the table is therefore its level number, so reordering
 * entries changes which level gets which mood.
 */
#include "content/level/LevelMood.h"

#include <array>

namespace content {
namespace {

using engine::Color;

ScatterDef Scatter(uint32_t seed, float trees, float bushes, float rocks, float grass, float acacia,
                   float broadleaf, float boulders) {
    // Starts from the ScatterDef defaults, which the lines below read before overwriting.
    // nearTufts is not touched, so the player's rise has 140 tufts to place in every mood.
    ScatterDef d;
    // PropScatter draws everything from one generator started with this seed, so changing an early
    // count such as groves also moves the props placed after it.
    d.seed = seed;
    // The cast drops the fraction: 70 groves at 1.15 give 80.5 and become 80. Groves and lone
    // trees share the one tree factor, so 90 lone trees become 103 in the same mood.
    d.groves = static_cast<int>(static_cast<float>(d.groves) * trees);
    d.loneTrees = static_cast<int>(static_cast<float>(d.loneTrees) * trees);
    d.bushes = static_cast<int>(static_cast<float>(d.bushes) * bushes);
    d.rocks = static_cast<int>(static_cast<float>(d.rocks) * rocks);
    d.grassTufts = static_cast<int>(static_cast<float>(d.grassTufts) * grass);
    // Shares apply to each draw, not to the total, so the mix on the ground only comes close to
    // them.
    d.acacia = acacia;
    d.broadleaf = broadleaf;
    d.boulders = boulders;
    return d;
}

// Levels 0, 3 and 6 face the sun, so their first view holds its glow; the others
// have it behind or beside the player and the land lit from the front.
const std::array<LevelMood, LevelMood::kCount> kMoods{{
    {.name = "Golden morning",
     .sunElevation = 17.0f,
     .sunAzimuth = -34.0f,
     .sunColor = Color::Hex(0xFFD9A6),
     .sunIntensity = 1.15f,
     .ambient = Color(0.38f, 0.40f, 0.48f),
     .skyTop = Color::Hex(0x4A7EC2),
     .skyHorizon = Color::Hex(0xEBD9C0),
     .skyGround = Color::Hex(0x8C8A68),
     .sunGlow = 0.75f,
     .cloudCover = 0.32f,
     .cloudColor = Color::Hex(0xFFF1E2),
     .fogColor = Color::Hex(0xE4D8C8),
     .fogStart = 110.0f,
     .fogEnd = 640.0f,
     .shadowStrength = 0.9f,
     .groundTint = Color(1.0f, 0.98f, 0.9f),
     .scatter = Scatter(20240611, 1.0f, 1.0f, 1.0f, 1.0f, 0.65f, 0.2f, 0.25f)},
    {.name = "Bright noon",
     .sunElevation = 66.0f,
     .sunAzimuth = 150.0f,
     .sunColor = Color::Hex(0xFFF8EC),
     .sunIntensity = 1.1f,
     .ambient = Color(0.42f, 0.45f, 0.52f),
     .skyTop = Color::Hex(0x2C68B8),
     .skyHorizon = Color::Hex(0xBBD5EA),
     .skyGround = Color::Hex(0x8C9470),
     .sunGlow = 0.5f,
     .cloudCover = 0.22f,
     .cloudColor = Color::Hex(0xFFFFFF),
     .fogColor = Color::Hex(0xC5D8E6),
     .fogStart = 150.0f,
     .fogEnd = 720.0f,
     .shadowStrength = 1.0f,
     .groundTint = Color(1.02f, 1.0f, 0.94f),
     .scatter = Scatter(7731, 0.8f, 1.2f, 1.3f, 0.9f, 0.8f, 0.1f, 0.35f)},
    {.name = "Late afternoon",
     .sunElevation = 26.0f,
     .sunAzimuth = 125.0f,
     .sunColor = Color::Hex(0xFFE0AE),
     .sunIntensity = 1.1f,
     .ambient = Color(0.37f, 0.39f, 0.47f),
     .skyTop = Color::Hex(0x3C74BE),
     .skyHorizon = Color::Hex(0xE2D6C2),
     .skyGround = Color::Hex(0x8A8A66),
     .sunGlow = 0.6f,
     .cloudCover = 0.4f,
     .cloudColor = Color::Hex(0xFFF0DC),
     .fogColor = Color::Hex(0xD9D3C4),
     .fogStart = 120.0f,
     .fogEnd = 650.0f,
     .shadowStrength = 0.95f,
     .groundTint = Color(1.0f, 0.96f, 0.86f),
     .scatter = Scatter(99182, 1.15f, 1.0f, 0.9f, 1.0f, 0.55f, 0.3f, 0.2f)},
    {.name = "Hazy heat",
     .sunElevation = 24.0f,
     .sunAzimuth = 30.0f,
     .sunColor = Color::Hex(0xFFECC8),
     .sunIntensity = 1.05f,
     .ambient = Color(0.45f, 0.45f, 0.46f),
     .skyTop = Color::Hex(0x6E92BE),
     .skyHorizon = Color::Hex(0xE8E0CE),
     .skyGround = Color::Hex(0x9A9274),
     .sunGlow = 0.95f,
     .cloudCover = 0.15f,
     .cloudColor = Color::Hex(0xF4EEE4),
     .fogColor = Color::Hex(0xE0DACB),
     .fogStart = 60.0f,
     .fogEnd = 480.0f,
     .shadowStrength = 0.8f,
     .groundTint = Color(1.08f, 0.97f, 0.78f),
     .scatter = Scatter(5150, 0.6f, 0.8f, 1.5f, 0.7f, 0.9f, 0.05f, 0.4f)},
    {.name = "Overcast",
     .sunElevation = 48.0f,
     .sunAzimuth = -120.0f,
     .sunColor = Color::Hex(0xDCE0E6),
     .sunIntensity = 0.45f,
     .ambient = Color(0.58f, 0.60f, 0.64f),
     .skyTop = Color::Hex(0x7C8796),
     .skyHorizon = Color::Hex(0xB8BEC4),
     .skyGround = Color::Hex(0x7A8070),
     .sunGlow = 0.15f,
     .cloudCover = 0.92f,
     .cloudColor = Color::Hex(0xA9AEB5),
     .fogColor = Color::Hex(0xA9B0B6),
     .fogStart = 70.0f,
     .fogEnd = 520.0f,
     .shadowStrength = 0.4f,
     .groundTint = Color(0.92f, 0.98f, 0.92f),
     .scatter = Scatter(31337, 1.3f, 1.2f, 0.8f, 1.1f, 0.3f, 0.45f, 0.2f)},
    {.name = "After the rain",
     .sunElevation = 34.0f,
     .sunAzimuth = -75.0f,
     .sunColor = Color::Hex(0xFFF0D8),
     .sunIntensity = 1.0f,
     .ambient = Color(0.40f, 0.43f, 0.50f),
     .skyTop = Color::Hex(0x3F6EA8),
     .skyHorizon = Color::Hex(0xC6D2DA),
     .skyGround = Color::Hex(0x6E7E62),
     .sunGlow = 0.5f,
     .cloudCover = 0.62f,
     .cloudColor = Color::Hex(0xE6E9EE),
     .fogColor = Color::Hex(0xC0CCD2),
     .fogStart = 90.0f,
     .fogEnd = 600.0f,
     .shadowStrength = 0.9f,
     .groundTint = Color(0.86f, 1.04f, 0.86f),
     .scatter = Scatter(60606, 1.4f, 1.4f, 0.7f, 1.3f, 0.25f, 0.6f, 0.15f)},
    {.name = "Dusk",
     .sunElevation = 8.0f,
     .sunAzimuth = 12.0f,
     .sunColor = Color::Hex(0xFF9E5E),
     .sunIntensity = 1.1f,
     .ambient = Color(0.30f, 0.28f, 0.38f),
     .skyTop = Color::Hex(0x2B3C70),
     .skyHorizon = Color::Hex(0xF0A472),
     .skyGround = Color::Hex(0x5E5A54),
     .sunGlow = 1.0f,
     .cloudCover = 0.38f,
     .cloudColor = Color::Hex(0xD8A0A0),
     .fogColor = Color::Hex(0xC89078),
     .fogStart = 80.0f,
     .fogEnd = 540.0f,
     .shadowStrength = 0.85f,
     .groundTint = Color(0.95f, 0.88f, 0.86f),
     .scatter = Scatter(424242, 1.0f, 0.9f, 1.1f, 1.0f, 0.7f, 0.15f, 0.3f)},
}};

}  // namespace

// The reference points into the constant table and stays valid until the program ends, so callers
// may keep it without copying.
const LevelMood& LevelMood::For(int level) {
    // The remainder takes the sign of level in C++, so one % alone could give a negative index.
    // Level -1 gives -1, then 6, then 6; level 7 gives 0, then 7, then 0. Adding kCount after the
    // first % also keeps the sum within 1 to 13, so no level number can overflow it.
    const int i = ((level % kCount) + kCount) % kCount;
    return kMoods[static_cast<size_t>(i)];
}

}  // namespace content
