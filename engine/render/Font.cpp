/*
 * Turns a font file's bytes into textures and glyph placements, and text into codepoints and
 * sizes. Load reads and checks the bytes, which the Font keeps because AtlasFor parses them again
 * for each new pixel size. Measure decodes text with NextCodepoint and sums the advances found in
 * that size's atlas, building the atlas first if need be.
 */
#include "engine/render/Font.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

#include "engine/util/Log.h"

#define STB_TRUETYPE_IMPLEMENTATION
#define STB_RECT_PACK_IMPLEMENTATION
#include <stb_rect_pack.h>
#include <stb_truetype.h>

namespace engine {
namespace {
// Latin-1 covers the game's texts; anything else shows as '?'.
constexpr int kFirstChar = 32;
constexpr int kCharCount = 224;  // U+0020 .. U+00FF
}  // namespace

// A character outside the atlas gets the glyph of '?'. An atlas without glyphs gives null, so the
// result has to be tested, as Measure does.
const Font::Glyph* Font::Atlas::Find(uint32_t codepoint) const {
    auto it = glyphs.find(codepoint);
    if (it != glyphs.end()) return &it->second;
    it = glyphs.find('?');
    return it != glyphs.end() ? &it->second : nullptr;
}

Result<std::shared_ptr<Font>> Font::Load(const std::filesystem::path& ttf) {
    std::ifstream in(ttf, std::ios::binary);
    if (!in)
        return Error("font " + ttf.string() + ": cannot open the file (install fonts-dejavu-core)");
    std::shared_ptr<Font> font(new Font());
    font->data_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    stbtt_fontinfo info;
    // The parse is only a check here and info is dropped. Emptiness is tested first because the
    // font functions read the header bytes through a bare pointer, with no length.
    if (font->data_.empty() || !stbtt_InitFont(&info, font->data_.data(),
                                               stbtt_GetFontOffsetForIndex(font->data_.data(), 0)))
        return Error("font " + ttf.string() + ": not a TrueType font");
    return font;
}

Font* Font::Default() {
    // A failed load is kept too: the null pointer stays for the rest of the run, so the file is
    // not tried again.
    static std::shared_ptr<Font> font = [] {
        auto loaded = Load(kDefaultPath);
        if (!loaded) {
            Log::Error("{}; text will not be drawn", loaded.error());
            return std::shared_ptr<Font>();
        }
        return loaded.value();
    }();
    return font.get();
}

const Font::Atlas& Font::AtlasFor(float pixelSize) {
    const int size = std::clamp(static_cast<int>(std::lround(pixelSize)), 4, 200);
    // The map holds pointers, so an atlas handed out earlier stays where it is when another size
    // is added.
    auto& slot = atlases_[size];
    if (slot) return *slot;
    slot = std::make_unique<Atlas>();
    Atlas& atlas = *slot;
    atlas.pixelSize = size;

    stbtt_fontinfo info;
    stbtt_InitFont(&info, data_.data(), stbtt_GetFontOffsetForIndex(data_.data(), 0));
    const float scale = stbtt_ScaleForPixelHeight(&info, static_cast<float>(size));
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
    atlas.ascent = static_cast<float>(ascent) * scale;
    atlas.descent = static_cast<float>(descent) * scale;
    // stb_truetype gives descent as a negative number, so subtracting it adds the part below the
    // baseline: at scale 0.01, ascent 1900, descent -500 and gap 0 make 24 pixels.
    atlas.lineHeight = static_cast<float>(ascent - descent + gap) * scale;

    // Square-ish atlas big enough for the range at this size.
    int side = 128;
    while (side * side < kCharCount * (size + 2) * (size + 2) / 2 && side < 4096) side *= 2;
    std::vector<stbtt_packedchar> packed(kCharCount);
    std::vector<unsigned char> coverage;
    // The first side is an estimate: size 16 asks for 224 * 18 * 18 / 2 = 36288 pixels, so 128
    // doubles to 256. If the glyphs do not fit, the side doubles and packing starts over on a
    // cleared bitmap, up to 4096.
    for (;; side *= 2) {
        coverage.assign(static_cast<size_t>(side) * static_cast<size_t>(side), 0);
        stbtt_pack_context pc;
        if (!stbtt_PackBegin(&pc, coverage.data(), side, side, 0, 1, nullptr)) break;
        const int ok = stbtt_PackFontRange(&pc, data_.data(), 0, static_cast<float>(size),
                                           kFirstChar, kCharCount, packed.data());
        stbtt_PackEnd(&pc);
        if (ok || side >= 4096) break;
    }

    // White pixels with the coverage in alpha; rows flipped to bottom-up.
    std::vector<uint8_t> rgba(static_cast<size_t>(side) * static_cast<size_t>(side) * 4);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            // With a side of 256, bitmap row 0 lands in row 255. The v coordinates below are
            // flipped to match.
            const size_t dst = (static_cast<size_t>(side - 1 - y) * static_cast<size_t>(side) +
                                static_cast<size_t>(x)) *
                               4;
            rgba[dst] = rgba[dst + 1] = rgba[dst + 2] = 255;
            rgba[dst + 3] = coverage[static_cast<size_t>(y) * static_cast<size_t>(side) +
                                     static_cast<size_t>(x)];
        }
    atlas.texture = Texture::FromPixels(side, side, std::move(rgba));
    atlas.texture->name = "font atlas " + std::to_string(size);
    atlas.texture->wrap = Texture::Wrap::Clamp;

    const float inv = 1.0f / static_cast<float>(side);
    for (int i = 0; i < kCharCount; ++i) {
        const stbtt_packedchar& pcq = packed[static_cast<size_t>(i)];
        Glyph g;
        // stb_truetype works y-down from the baseline; the overlay is y-up.
        g.x0 = pcq.xoff;
        g.x1 = pcq.xoff2;
        // Negating swaps top and bottom, so yoff2 gives the lower edge: yoff -12 and yoff2 3
        // become y0 -3 and y1 12.
        g.y0 = -pcq.yoff2;
        g.y1 = -pcq.yoff;
        g.u0 = static_cast<float>(pcq.x0) * inv;
        g.u1 = static_cast<float>(pcq.x1) * inv;
        g.v0 = 1.0f - static_cast<float>(pcq.y1) * inv;
        g.v1 = 1.0f - static_cast<float>(pcq.y0) * inv;
        g.advance = pcq.xadvance;
        atlas.glyphs[static_cast<uint32_t>(kFirstChar + i)] = g;
    }
    return atlas;
}

// Needs i < s.size(). It moves i on by at least one byte, so a loop over broken text still ends.
uint32_t Font::NextCodepoint(std::string_view s, size_t& i) {
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char c = byte(i++);
    if (c < 0x80) return c;
    int extra = (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : -1;
    if (extra < 0) return 0xFFFD;
    // Keeps the lead byte's payload: 5, 4 or 3 bits for 1, 2 or 3 following bytes. C3 A9 gives 3,
    // then 3 * 64 + 41 = 233, which is U+00E9.
    uint32_t cp = c & (0x3F >> extra);
    for (int k = 0; k < extra; ++k) {
        // The byte that breaks the sequence is not consumed, so the next call starts on it and a
        // valid character there is not lost.
        if (i >= s.size() || (byte(i) & 0xC0) != 0x80) return 0xFFFD;
        cp = (cp << 6) | (byte(i++) & 0x3F);
    }
    return cp;
}

Vector2 Font::Measure(std::string_view text, float pixelSize) {
    const Atlas& atlas = AtlasFor(pixelSize);
    float width = 0.0f, line = 0.0f;
    int lines = text.empty() ? 0 : 1;
    for (size_t i = 0; i < text.size();) {
        const uint32_t cp = NextCodepoint(text, i);
        if (cp == '\n') {
            width = std::max(width, line);
            line = 0.0f;
            ++lines;
            continue;
        }
        if (const Glyph* g = atlas.Find(cp)) line += g->advance;
    }
    // The last line has no newline to close it, so it is compared here. A trailing newline counts
    // as one more line.
    return {std::max(width, line), atlas.lineHeight * static_cast<float>(lines)};
}

}  // namespace engine
