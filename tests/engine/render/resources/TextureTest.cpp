// Painted textures: their size is known at once, their pixels are painted the first
// time anybody reads them, once however many threads ask, and always fit the size.
#include "engine/render/resources/Texture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

using engine::Texture;

TEST(TextureTest, APaintedTextureIsPaintedOnceWhenFirstRead) {
    std::atomic<int> calls = 0;
    const auto tex = Texture::Painted(4, 2, [&calls] {
        ++calls;
        return std::vector<uint8_t>(4 * 2 * 4, 200);
    });
    EXPECT_EQ(tex->width(), 4);
    EXPECT_EQ(tex->height(), 2);
    EXPECT_FALSE(tex->painted());
    EXPECT_EQ(calls, 0) << "nothing is painted before it is read";
    {
        std::vector<std::jthread> readers;
        for (int i = 0; i < 6; ++i) readers.emplace_back([&tex] { (void)tex->pixels(); });
    }
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(tex->painted());
    EXPECT_FLOAT_EQ(tex->GetPixel(3, 1).r, 200.0f / 255.0f);
}

// A painter that returns too few bytes is padded with clear pixels, as the plain
// constructor pads, so nothing reads past the end.
TEST(TextureTest, APainterOfTheWrongSizeIsFittedToTheTexture) {
    const auto tex = Texture::Painted(4, 4, [] { return std::vector<uint8_t>(5, 255); });
    EXPECT_EQ(tex->pixels().size(), 4u * 4u * 4u);
    EXPECT_FLOAT_EQ(tex->GetPixel(3, 3).a, 0.0f);
    EXPECT_TRUE(Texture::FromPixels(2, 2, {})->painted()) << "a plain texture has its pixels";
}
