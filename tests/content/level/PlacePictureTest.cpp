// The painted view of a place: land under the sky, the place's own skyline, drawn once
// per level and size and shared after that.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "content/level/PlacePicture.h"
#include "engine/render/resources/Texture.h"

namespace content {
namespace {

constexpr int kW = 160, kH = 90;

// Rows from the top: the picture's rows come bottom-up.
const uint8_t* Pixel(const std::vector<uint8_t>& px, int x, int yFromTop) {
    return &px[(static_cast<size_t>(kH - 1 - yFromTop) * kW + x) * 4];
}

float Distance(const uint8_t* a, const engine::Color& c) {
    return std::abs(a[0] / 255.0f - c.r) + std::abs(a[1] / 255.0f - c.g) +
           std::abs(a[2] / 255.0f - c.b);
}

// Per column, the first row from the top that is no longer sky: where the colour
// jumps from the row above.
std::vector<int> Skyline(const std::vector<uint8_t>& px) {
    std::vector<int> line;
    for (int x = 0; x < kW; ++x) {
        int y = 1;
        for (; y < kH; ++y) {
            const uint8_t *a = Pixel(px, x, y - 1), *b = Pixel(px, x, y);
            if (std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]) > 24) break;
        }
        line.push_back(y);
    }
    return line;
}

TEST(PlacePictureTest, PaintsTheLandUnderTheSkyTheSameEveryTime) {
    for (int level = 0; level < Place::kCount; ++level) {
        const Place& place = Place::For(level);
        const std::vector<uint8_t> px = PlacePicture::Render(place, kW, kH);
        ASSERT_EQ(px.size(), static_cast<size_t>(kW * kH * 4));
        EXPECT_EQ(px, PlacePicture::Render(place, kW, kH)) << "the same place paints the same";
        // Land at the bottom: not the sky's colour.
        int ground = 0;
        for (int x = 0; x < kW; ++x)
            ground += Distance(Pixel(px, x, kH - 2), place.mood.skyTop) > 0.3f;
        EXPECT_GT(ground, kW * 9 / 10) << place.name;
    }
}

TEST(PlacePictureTest, EachPlaceHasItsOwnSkyline) {
    std::vector<std::vector<int>> lines;
    for (int level = 0; level < Place::kCount; ++level)
        lines.push_back(Skyline(PlacePicture::Render(Place::For(level), kW, kH)));
    for (size_t a = 0; a < lines.size(); ++a)
        for (size_t b = a + 1; b < lines.size(); ++b) {
            double diff = 0.0;
            for (int x = 0; x < kW; ++x) diff += std::abs(lines[a][x] - lines[b][x]);
            EXPECT_GT(diff / kW, 2.0) << Place::For(static_cast<int>(a)).name << " and "
                                      << Place::For(static_cast<int>(b)).name;
        }
}

TEST(PlacePictureTest, DrawnOncePerLevelAndSize) {
    const engine::Sprite& a = PlacePicture::For(2, 64, 36);
    ASSERT_TRUE(a);
    EXPECT_EQ(a.texture.width, 64);
    EXPECT_EQ(a.texture.height, 36);
    EXPECT_EQ(&PlacePicture::For(2, 64, 36), &a);
    EXPECT_EQ(PlacePicture::For(9, 64, 36).texture, a.texture) << "levels wrap like the places";
    EXPECT_NE(PlacePicture::For(3, 64, 36).texture, a.texture);
    EXPECT_NE(PlacePicture::For(2, 32, 18).texture, a.texture);
    // Sizes out of reason are clamped, not trusted.
    EXPECT_EQ(PlacePicture::For(0, -5, 100000).texture.width, 8);
}

// Nothing is painted until somebody reads the pixels (a run that draws nothing never
// does), and then they are the place's picture.
TEST(PlacePictureTest, PaintedWhenFirstRead) {
    const engine::Sprite& a = PlacePicture::For(5, 48, 27);
    ASSERT_TRUE(a);
    EXPECT_FALSE(a.texture.texture->painted());
    EXPECT_EQ(a.texture.texture->pixels(), PlacePicture::Render(Place::For(5), 48, 27));
    EXPECT_TRUE(a.texture.texture->painted());
}

}  // namespace
}  // namespace content
