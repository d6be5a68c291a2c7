/*
 * Makes textures from ready pixels, a single colour, encoded images or a painter that runs later.
 * Load reads a file's bytes for Decode, whose pixels go through FromPixels to the constructor,
 * where Fit brings the buffer to the length the size asks for. A painted texture skips that path:
 * Paint fills its pixels, and the pixel accessors call it before they touch the buffer.
 */
#include "engine/render/resources/Texture.h"

#include <atomic>
#include <fstream>
#include <iterator>
#include <mutex>

#include "engine/util/Log.h"

#define STB_IMAGE_IMPLEMENTATION
#define STBI_NO_STDIO
#include <stb_image.h>

namespace engine {

// The flag lets one painter through; done can be asked without waiting for it.
struct Texture::PendingPaint {
    std::once_flag once;
    Painter paint;
    std::atomic<bool> done{false};
};

namespace {

// `pixels` made exactly width * height * 4 bytes long.
void Fit(std::vector<uint8_t>& pixels, int width, int height) {
    const size_t needed = static_cast<size_t>(width) * static_cast<size_t>(height) * 4;
    if (pixels.size() != needed) {
        if (pixels.size() < needed)
            Log::Warn("Texture: {} x {} needs {} bytes of RGBA8, got {}; padding with clear pixels",
                      width, height, needed, pixels.size());
        // Also trims a buffer that is too long, without a log line.
        pixels.resize(needed, 0);
    }
}

}  // namespace

Texture::Texture(int width, int height, std::vector<uint8_t> pixels)
    : width_(width > 0 ? width : 0), height_(height > 0 ? height : 0), pixels_(std::move(pixels)) {
    Fit(pixels_, width_, height_);
}

std::shared_ptr<Texture> Texture::FromPixels(int width, int height, std::vector<uint8_t> pixels) {
    return std::make_shared<Texture>(width, height, std::move(pixels));
}

std::shared_ptr<Texture> Texture::Painted(int width, int height, Painter paint) {
    auto tex = std::make_shared<Texture>();
    tex->width_ = width > 0 ? width : 0;
    tex->height_ = height > 0 ? height : 0;
    tex->pending_ = std::make_shared<PendingPaint>();
    tex->pending_->paint = std::move(paint);
    return tex;
}

void Texture::Paint() const {
    if (!pending_) return;
    // Readers that arrive during the painting block here until the pixels are in place. A painter
    // that throws leaves the flag unset, so the next reader runs it again.
    std::call_once(pending_->once, [this] {
        pixels_ = pending_->paint ? pending_->paint() : std::vector<uint8_t>{};
        pending_->paint = nullptr;  // whatever the painter held goes with it
        Fit(pixels_, width_, height_);
        // Stored once the pixels have their final length; it pairs with the acquire load in
        // painted(), so a thread that sees true also sees the pixels.
        pending_->done.store(true, std::memory_order_release);
    });
}

bool Texture::painted() const {
    return !pending_ || pending_->done.load(std::memory_order_acquire);
}

std::shared_ptr<Texture> Texture::Solid(int width, int height, const Color& color) {
    const uint32_t packed = color.ToRGBA8();
    std::vector<uint8_t> px(static_cast<size_t>(std::max(width, 0)) *
                            static_cast<size_t>(std::max(height, 0)) * 4);
    for (size_t i = 0; i < px.size(); i += 4)
        for (int c = 0; c < 4; ++c) px[i + static_cast<size_t>(c)] = (packed >> (8 * c)) & 0xFF;
    return FromPixels(width, height, std::move(px));
}

Result<std::shared_ptr<Texture>> Texture::Decode(const uint8_t* data, size_t size,
                                                 const std::string& source) {
    // stb_image takes the length as an int, so a larger buffer is refused before the cast. An
    // empty file read by Load ends here too.
    if (!data || size == 0 || size > static_cast<size_t>(INT32_MAX))
        return Error("texture " + source + ": no image data");
    int w = 0, h = 0, channels = 0;
    // Images come top row first; OpenGL wants the bottom row first.
    stbi_set_flip_vertically_on_load_thread(1);
    // The final 4 asks for RGBA whatever channels the image has, so the copy below can count four
    // bytes a pixel.
    stbi_uc* px = stbi_load_from_memory(data, static_cast<int>(size), &w, &h, &channels, 4);
    if (!px) return Error("texture " + source + ": " + stbi_failure_reason());
    std::vector<uint8_t> pixels(px, px + static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    stbi_image_free(px);
    auto tex = FromPixels(w, h, std::move(pixels));
    tex->name = source;
    return tex;
}

Result<std::shared_ptr<Texture>> Texture::Load(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return Error("texture " + path.string() + ": cannot open the file");
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                               std::istreambuf_iterator<char>());
    return Decode(bytes.data(), bytes.size(), path.string());
}

Color Texture::GetPixel(int x, int y) const {
    // Tested before Paint, so a read outside the picture does not set off the painting.
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return Color::Clear();
    Paint();
    const size_t i =
        (static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) * 4;
    return {pixels_[i] / 255.0f, pixels_[i + 1] / 255.0f, pixels_[i + 2] / 255.0f,
            pixels_[i + 3] / 255.0f};
}

// Leaves the version alone, so a batch of edits needs one MarkModified at its end to be uploaded.
void Texture::SetPixel(int x, int y, const Color& color) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    Paint();
    const size_t i =
        (static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) * 4;
    const uint32_t packed = color.ToRGBA8();
    for (int c = 0; c < 4; ++c) pixels_[i + static_cast<size_t>(c)] = (packed >> (8 * c)) & 0xFF;
}

}  // namespace engine
