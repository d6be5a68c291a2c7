// Texture: RGBA8 pixels on the CPU (rows bottom-up, as OpenGL reads them), shared
// through shared_ptr. The renderer uploads it on first use and after MarkModified().
// A painted texture knows its size before its pixels: they are painted the first time
// anybody reads them, so a run that draws nothing never paints its pictures.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Result.h"

namespace engine {

class Texture {
public:
    enum class Filter { Nearest, Linear };
    enum class Wrap { Repeat, Clamp };

    Texture() = default;
    // Shared, never copied: a copy of a painted texture would not know when it is painted.
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;
    // `pixels` holds width * height * 4 bytes, rows from the bottom up; a short
    // buffer is padded with transparent black (and logged) rather than overread.
    Texture(int width, int height, std::vector<uint8_t> pixels);

    static std::shared_ptr<Texture> FromPixels(int width, int height, std::vector<uint8_t> pixels);
    // Pixels that `paint` returns (as the constructor takes them) the first time they
    // are read, once, on whichever thread reads first; the others wait for it. `paint`
    // may run on any thread, so it must touch nothing but its own data.
    using Painter = std::function<std::vector<uint8_t>()>;
    static std::shared_ptr<Texture> Painted(int width, int height, Painter paint);
    // One colour, for placeholders and plain UI panels.
    static std::shared_ptr<Texture> Solid(int width, int height, const Color& color);
    // PNG (or any format stb_image reads); the error names the file and the reason.
    static Result<std::shared_ptr<Texture>> Load(const std::filesystem::path& path);
    // The same from bytes in memory; `source` names them in the error.
    static Result<std::shared_ptr<Texture>> Decode(const uint8_t* data, size_t size,
                                                   const std::string& source);

    int width() const { return width_; }
    int height() const { return height_; }
    // Reading or writing pixels paints a painted texture's first.
    const std::vector<uint8_t>& pixels() const {
        Paint();
        return pixels_;
    }
    std::vector<uint8_t>& mutablePixels() {
        Paint();
        return pixels_;
    }
    // Paints a painted texture's pixels now unless that happened already (ahead of
    // need, on a worker); nothing for any other texture. Thread-safe.
    void Paint() const;
    // Whether the pixels exist: false only for a painted texture nobody has read yet.
    bool painted() const;
    // x from the left, y from the bottom; out-of-range reads give transparent black.
    Color GetPixel(int x, int y) const;
    void SetPixel(int x, int y, const Color& color);

    Filter filter = Filter::Linear;
    Wrap wrap = Wrap::Repeat;
    std::string name;

    void MarkModified() { ++version_; }
    uint64_t version() const { return version_; }

private:
    struct PendingPaint;

    int width_ = 0;
    int height_ = 0;
    mutable std::vector<uint8_t> pixels_;
    // Set for the whole life of a painted texture, so readers never race on it.
    std::shared_ptr<PendingPaint> pending_;
    uint64_t version_ = 1;
};

using TexturePtr = std::shared_ptr<Texture>;

}  // namespace engine
