#include <gtest/gtest.h>

#include <string>

#include "engine/render/overlay/Overlay.h"
#include "engine/render/resources/Font.h"

using namespace engine;

namespace {

// A fresh face per test, so atlases made by other tests do not count.
std::shared_ptr<Font> Face() {
    auto font = Font::Load(Font::kDefaultPath);
    EXPECT_TRUE(font) << "install fonts-dejavu-core";
    return font ? font.value() : nullptr;
}

// The coverage under a glyph's quad, read back from its atlas texture.
int CoveredTexels(const Texture& t, const Font::Glyph& g) {
    int covered = 0;
    const int x0 = static_cast<int>(g.u0 * static_cast<float>(t.width()));
    const int x1 = static_cast<int>(g.u1 * static_cast<float>(t.width()));
    const int y0 = static_cast<int>(g.v0 * static_cast<float>(t.height()));
    const int y1 = static_cast<int>(g.v1 * static_cast<float>(t.height()));
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) covered += t.GetPixel(x, y).a > 0.5f ? 1 : 0;
    return covered;
}

}  // namespace

// A title zooming in passes through every size on its way: that must not keep a
// texture per size, nor a whole character set in each.
TEST(FontTest, AnimatedSizesKeepFewSmallAtlases) {
    Font* font = Font::Default();  // the face the overlay draws with
    ASSERT_NE(font, nullptr) << "install fonts-dejavu-core";
    for (float size = 20.0f; size <= 90.0f; size += 0.25f) {
        Overlay o;
        o.AddText("RIDGELINE", {0, 0, 1280, 200}, size, Color::White());
        ASSERT_FALSE(o.empty());
        EXPECT_LE(font->atlasCount(), Font::kKeptAtlases);
        EXPECT_EQ(o.runs().back().texture, font->AtlasFor(size).texture());
    }
    const Texture& t = *font->AtlasFor(90).texture();
    EXPECT_LE(t.width() * t.height(), 512 * 512) << "only the letters of one word";
}

// Best fit tries many sizes; measuring makes no atlas, and it agrees with the
// laid-out text.
TEST(FontTest, MeasuringMakesNoAtlasAndMatchesTheLayout) {
    auto font = Face();
    ASSERT_TRUE(font);
    for (int size = 10; size <= 120; ++size) font->Measure("Total Hunts: 12", size);
    EXPECT_EQ(font->atlasCount(), 0u);
    Font::Atlas& atlas = font->AtlasFor(37);
    float pen = 0.0f;
    for (char c : std::string("Total Hunts: 12"))
        pen += atlas.Find(static_cast<uint8_t>(c))->advance;
    EXPECT_NEAR(font->Measure("Total Hunts: 12", 37).x, pen, 0.01f);
    EXPECT_NEAR(font->Measure("a\nb", 37).y, 2.0f * atlas.lineHeight, 1e-3f);
}

// Filling an atlas moves the glyphs to a bigger texture: those placed first must
// still be found where their new coordinates say.
TEST(FontTest, GlyphsSurviveTheAtlasGrowing) {
    auto font = Face();
    ASSERT_TRUE(font);
    Font::Atlas& atlas = font->AtlasFor(60);
    const Font::Glyph first = *atlas.Find('R');
    const TexturePtr small = atlas.texture();
    ASSERT_GT(CoveredTexels(*small, first), 100);
    for (uint32_t cp = 33; cp <= 0xFF; ++cp) ASSERT_NE(atlas.Find(cp), nullptr) << cp;
    ASSERT_NE(atlas.texture(), small) << "a new texture, so quads laid out earlier keep theirs";
    const Font::Glyph& moved = *atlas.Find('R');
    EXPECT_EQ(CoveredTexels(*atlas.texture(), moved), CoveredTexels(*small, first));
    EXPECT_FLOAT_EQ(moved.advance, first.advance);
    // Outside Latin-1 is drawn as '?'.
    EXPECT_FLOAT_EQ(atlas.Find(0x20AC)->advance, atlas.Find('?')->advance);
}
