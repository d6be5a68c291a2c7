// Font: a TrueType face (DejaVu Sans by default) rasterised with stb_truetype.
// Each pixel size has its own atlas holding only the glyphs asked for so far, so
// text that passes through many sizes (a title zooming in) costs a few small
// textures rather than a whole character set per size, and the sizes used least
// lately are let go past a handful. Measuring text needs no atlas at all.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/base/Result.h"
#include "engine/math/Math.h"
#include "engine/render/resources/Texture.h"

namespace engine {

class Font {
public:
    // Placement of one glyph relative to the pen on the baseline, y up, in pixels.
    struct Glyph {
        float x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // quad
        float u0 = 0, v0 = 0, u1 = 0, v1 = 0;  // atlas
        float advance = 0;
    };

    class Atlas {
    public:
        int pixelSize = 0;
        float ascent = 0, descent = 0, lineHeight = 0;

        // The glyph, rasterised on first use; characters outside Latin-1 show as
        // '?'. Null only when the atlas is at its largest and full.
        const Glyph* Find(uint32_t codepoint);
        // White, coverage in alpha. A glyph that no longer fits moves every glyph
        // to a bigger texture: take this after the Find() whose quad it is for.
        const TexturePtr& texture() const { return texture_; }

    private:
        friend class Font;
        struct Placed {
            Glyph glyph;
            int x = 0, y = 0, w = 0, h = 0;  // in the texture, rows counted from the top
        };
        bool Place(uint32_t codepoint, Placed& out);
        void Grow();
        void SetUvs(Placed& p) const;

        const Font* font_ = nullptr;
        float scale_ = 0.0f;
        TexturePtr texture_;
        int side_ = 0;
        int penX_ = 1, penY_ = 1, shelf_ = 0;  // the shelf being filled, left to right
        std::map<uint32_t, Placed> glyphs_;
        uint64_t lastUse_ = 0;
    };

    static Result<std::shared_ptr<Font>> Load(const std::filesystem::path& ttf);
    // The game's UI face, loaded once; null (with one log line) when the font file
    // is missing, so text is skipped rather than the game stopped.
    static Font* Default();
    static constexpr const char* kDefaultPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    // Atlases kept beyond those of the sizes in use: enough for every size a screen
    // shows at once, few enough that an animated size does not pile them up.
    static constexpr size_t kKeptAtlases = 12;

    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // Sizes are rounded to whole pixels and kept within 4..200. The reference
    // holds until the next call that asks for a size not kept.
    Atlas& AtlasFor(float pixelSize);
    // Width of the widest line and the height of all lines.
    Vector2 Measure(std::string_view utf8, float pixelSize) const;
    size_t atlasCount() const { return atlases_.size(); }

    // Decodes one UTF-8 sequence at text[i], advancing i; invalid bytes give U+FFFD.
    static uint32_t NextCodepoint(std::string_view text, size_t& i);

private:
    struct Face;
    Font();
    static int RoundedSize(float pixelSize);
    // Advance in font units of a character as drawn ('?' for those not drawn).
    int AdvanceUnits(uint32_t codepoint) const;

    std::vector<unsigned char> data_;
    std::unique_ptr<Face> face_;
    std::map<int, std::unique_ptr<Atlas>> atlases_;
    uint64_t uses_ = 0;
};

}  // namespace engine
