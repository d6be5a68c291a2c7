#include "engine/render/resources/Font.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/base/Utf8.h"
#include "engine/util/Log.h"

#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>

namespace engine {
namespace {
// Latin-1 covers the game's texts; anything else shows as '?'.
constexpr uint32_t kFirstChar = 32;
constexpr uint32_t kLastChar = 0xFF;
constexpr int kLargestSide = 4096;
constexpr int kPadding = 1;  // empty texels around each glyph, so filtering never bleeds

bool Drawn(uint32_t cp) {
    return cp >= kFirstChar && cp <= kLastChar;
}

// White everywhere, clear where no glyph is: filtering at a glyph's edge then
// blends toward white, never toward a dark fringe.
std::vector<uint8_t> ClearWhite(int side) {
    std::vector<uint8_t> rgba(static_cast<size_t>(side) * static_cast<size_t>(side) * 4, 255);
    for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 0;
    return rgba;
}
}  // namespace

struct Font::Face {
    stbtt_fontinfo info{};
    int ascent = 0, descent = 0, gap = 0;          // font units
    int advance[kLastChar - kFirstChar + 1] = {};  // font units, per drawn character
};

Font::Font() : face_(std::make_unique<Face>()) {}
Font::~Font() = default;

Result<std::shared_ptr<Font>> Font::Load(const std::filesystem::path& ttf) {
    std::ifstream in(ttf, std::ios::binary);
    if (!in)
        return Error("font " + ttf.string() + ": cannot open the file (install fonts-dejavu-core)");
    std::shared_ptr<Font> font(new Font());
    font->data_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    Face& face = *font->face_;
    // The face keeps pointers into data_, which is never resized again.
    if (font->data_.empty() || !stbtt_InitFont(&face.info, font->data_.data(),
                                               stbtt_GetFontOffsetForIndex(font->data_.data(), 0)))
        return Error("font " + ttf.string() + ": not a TrueType font");
    stbtt_GetFontVMetrics(&face.info, &face.ascent, &face.descent, &face.gap);
    for (uint32_t cp = kFirstChar; cp <= kLastChar; ++cp) {
        int advance = 0, bearing = 0;
        stbtt_GetCodepointHMetrics(&face.info, static_cast<int>(cp), &advance, &bearing);
        face.advance[cp - kFirstChar] = advance;
    }
    return font;
}

Font* Font::Default() {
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

int Font::RoundedSize(float pixelSize) {
    return std::clamp(static_cast<int>(std::lround(pixelSize)), 4, 200);
}

int Font::AdvanceUnits(uint32_t cp) const {
    return face_->advance[(Drawn(cp) ? cp : '?') - kFirstChar];
}

Font::Atlas& Font::AtlasFor(float pixelSize) {
    const int size = RoundedSize(pixelSize);
    auto& slot = atlases_[size];
    if (!slot) {
        slot = std::make_unique<Atlas>();
        Atlas& atlas = *slot;
        atlas.font_ = this;
        atlas.pixelSize = size;
        atlas.scale_ = stbtt_ScaleForPixelHeight(&face_->info, static_cast<float>(size));
        atlas.ascent = static_cast<float>(face_->ascent) * atlas.scale_;
        atlas.descent = static_cast<float>(face_->descent) * atlas.scale_;
        atlas.lineHeight =
            static_cast<float>(face_->ascent - face_->descent + face_->gap) * atlas.scale_;
        // Room for a short word at first; most texts use few distinct letters.
        atlas.side_ = 64;
        while (atlas.side_ * atlas.side_ < 12 * (size + 2) * (size + 2)) atlas.side_ *= 2;
        atlas.texture_ = Texture::FromPixels(atlas.side_, atlas.side_, ClearWhite(atlas.side_));
        atlas.texture_->name = "font atlas " + std::to_string(size);
        atlas.texture_->wrap = Texture::Wrap::Clamp;
        if (atlases_.size() > kKeptAtlases) {
            // Let the size used least lately go; a quad drawn from it this frame keeps
            // its texture alive until the frame is done.
            auto oldest = atlases_.end();
            for (auto it = atlases_.begin(); it != atlases_.end(); ++it)
                if (it->first != size &&
                    (oldest == atlases_.end() || it->second->lastUse_ < oldest->second->lastUse_))
                    oldest = it;
            atlases_.erase(oldest);
        }
    }
    Atlas& atlas = *atlases_[size];
    atlas.lastUse_ = ++uses_;
    return atlas;
}

const Font::Glyph* Font::Atlas::Find(uint32_t codepoint) {
    const uint32_t cp = Drawn(codepoint) ? codepoint : '?';
    auto it = glyphs_.find(cp);
    if (it != glyphs_.end()) return &it->second.glyph;
    Placed placed;
    if (!Place(cp, placed)) {
        it = glyphs_.find('?');
        return it != glyphs_.end() ? &it->second.glyph : nullptr;
    }
    return &glyphs_.emplace(cp, placed).first->second.glyph;
}

bool Font::Atlas::Place(uint32_t cp, Placed& out) {
    const stbtt_fontinfo& info = font_->face_->info;
    const int c = static_cast<int>(cp);
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    stbtt_GetCodepointBitmapBox(&info, c, scale_, scale_, &x0, &y0, &x1, &y1);
    out.w = std::max(x1 - x0, 0);
    out.h = std::max(y1 - y0, 0);
    // stb_truetype works y-down from the baseline; the overlay is y-up.
    out.glyph.x0 = static_cast<float>(x0);
    out.glyph.x1 = static_cast<float>(x0 + out.w);
    out.glyph.y0 = static_cast<float>(-(y0 + out.h));
    out.glyph.y1 = static_cast<float>(-y0);
    out.glyph.advance = static_cast<float>(font_->AdvanceUnits(cp)) * scale_;
    if (out.w == 0 || out.h == 0) return true;  // a space: advances, draws nothing

    // Shelves, left to right and top to bottom; a full texture doubles.
    for (;;) {
        if (penX_ + out.w + kPadding > side_) {
            penX_ = kPadding;
            penY_ += shelf_ + kPadding;
            shelf_ = 0;
        }
        if (penY_ + out.h + kPadding <= side_ && out.w + 2 * kPadding <= side_) break;
        if (side_ >= kLargestSide) return false;
        Grow();
    }
    out.x = penX_;
    out.y = penY_;
    penX_ += out.w + kPadding;
    shelf_ = std::max(shelf_, out.h);

    std::vector<unsigned char> coverage(static_cast<size_t>(out.w) * static_cast<size_t>(out.h));
    stbtt_MakeCodepointBitmap(&info, coverage.data(), out.w, out.h, out.w, scale_, scale_, c);
    // White texels with the coverage in alpha; rows bottom-up.
    std::vector<uint8_t>& rgba = texture_->mutablePixels();
    for (int y = 0; y < out.h; ++y)
        for (int x = 0; x < out.w; ++x) {
            const size_t dst =
                (static_cast<size_t>(side_ - 1 - (out.y + y)) * static_cast<size_t>(side_) +
                 static_cast<size_t>(out.x + x)) *
                4;
            rgba[dst + 3] = coverage[static_cast<size_t>(y) * static_cast<size_t>(out.w) +
                                     static_cast<size_t>(x)];
        }
    texture_->MarkModified();
    SetUvs(out);
    return true;
}

void Font::Atlas::Grow() {
    const int old = side_;
    side_ *= 2;
    std::vector<uint8_t> rgba = ClearWhite(side_);
    const std::vector<uint8_t>& from = texture_->pixels();
    // The same texels counted from the top, so every placed glyph keeps its spot.
    for (int y = 0; y < old; ++y)
        std::copy_n(from.begin() + static_cast<ptrdiff_t>(old - 1 - y) * old * 4,
                    static_cast<size_t>(old) * 4,
                    rgba.begin() + static_cast<ptrdiff_t>(side_ - 1 - y) * side_ * 4);
    // A new texture, so quads already laid out this frame keep the old one.
    TexturePtr grown = Texture::FromPixels(side_, side_, std::move(rgba));
    grown->name = texture_->name;
    grown->wrap = texture_->wrap;
    texture_ = std::move(grown);
    for (auto& [cp, placed] : glyphs_) SetUvs(placed);
}

void Font::Atlas::SetUvs(Placed& p) const {
    const float inv = 1.0f / static_cast<float>(side_);
    p.glyph.u0 = static_cast<float>(p.x) * inv;
    p.glyph.u1 = static_cast<float>(p.x + p.w) * inv;
    p.glyph.v0 = 1.0f - static_cast<float>(p.y + p.h) * inv;
    p.glyph.v1 = 1.0f - static_cast<float>(p.y) * inv;
}

uint32_t Font::NextCodepoint(std::string_view s, size_t& i) {
    const Utf8::Sequence seq = Utf8::Decode(s, i);
    i += seq.length;
    return seq.codepoint;
}

Vector2 Font::Measure(std::string_view text, float pixelSize) const {
    // From the face's metrics: the atlas's advances are the same numbers, and
    // trying many sizes (best fit) must not rasterise any.
    const float scale =
        stbtt_ScaleForPixelHeight(&face_->info, static_cast<float>(RoundedSize(pixelSize)));
    int width = 0, line = 0;
    int lines = text.empty() ? 0 : 1;
    for (size_t i = 0; i < text.size();) {
        const uint32_t cp = NextCodepoint(text, i);
        if (cp == '\n') {
            width = std::max(width, line);
            line = 0;
            ++lines;
            continue;
        }
        line += AdvanceUnits(cp);
    }
    const float lineHeight =
        static_cast<float>(face_->ascent - face_->descent + face_->gap) * scale;
    return {static_cast<float>(std::max(width, line)) * scale,
            lineHeight * static_cast<float>(lines)};
}

}  // namespace engine
