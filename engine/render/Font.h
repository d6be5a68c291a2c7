// Font: a TrueType face (DejaVu Sans by default) rasterised with stb_truetype
// into one glyph atlas per pixel size, made on first use and kept.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/Result.h"
#include "engine/math/Math.h"
#include "engine/render/Texture.h"

namespace engine {

class Font {
public:
    // Placement of one glyph relative to the pen on the baseline, y up, in pixels.
    struct Glyph {
        float x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // quad
        float u0 = 0, v0 = 0, u1 = 0, v1 = 0;  // atlas
        float advance = 0;
    };
    struct Atlas {
        int pixelSize = 0;
        TexturePtr texture;  // white, coverage in alpha
        float ascent = 0, descent = 0, lineHeight = 0;
        std::map<uint32_t, Glyph> glyphs;
        const Glyph* Find(uint32_t codepoint) const;
    };

    static Result<std::shared_ptr<Font>> Load(const std::filesystem::path& ttf);
    // The game's UI face, loaded once; null (with one log line) when the font file
    // is missing, so text is skipped rather than the game stopped.
    static Font* Default();
    static constexpr const char* kDefaultPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

    // Sizes are rounded to whole pixels and kept within 4..200.
    const Atlas& AtlasFor(float pixelSize);
    // Width of the widest line and the height of all lines.
    Vector2 Measure(std::string_view utf8, float pixelSize);

    // Decodes one UTF-8 sequence at text[i], advancing i; invalid bytes give U+FFFD.
    static uint32_t NextCodepoint(std::string_view text, size_t& i);

private:
    Font() = default;
    std::vector<unsigned char> data_;
    std::map<int, std::unique_ptr<Atlas>> atlases_;
};

}  // namespace engine
