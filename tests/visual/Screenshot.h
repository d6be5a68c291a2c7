// Screenshot: what the screenshot checkers share: the PNG read once with its pixels as
// 0..1 colours (y from the top, as the file stores rows), and the findings, one line
// each, that decide the checker's exit status.
#pragma once

#include <cstddef>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

// Every checker is a single source file, so the image reader's body lives here,
// built like the engine's (from bytes in memory); a checker that links the engine
// defines VISUAL_ENGINE_DECODER and uses the engine's copy instead.
#ifndef VISUAL_ENGINE_DECODER
#define STB_IMAGE_IMPLEMENTATION
#define STBI_NO_STDIO
#endif
#include <stb/stb_image.h>

namespace visual {

struct Pixel {
    float r, g, b;
    float luminance() const { return 0.2126f * r + 0.7152f * g + 0.0722f * b; }
};

class Screenshot {
public:
    Screenshot() = default;
    Screenshot(const Screenshot&) = delete;
    Screenshot& operator=(const Screenshot&) = delete;
    ~Screenshot() {
        if (data_) stbi_image_free(data_);
    }

    // Reads the one argument of `checker`'s command line. Returns 0 when the picture
    // is loaded, else the exit status, with one line on standard error.
    int Open(const char* checker, int argc, char** argv) {
        if (argc != 2) {
            std::fprintf(stderr, "usage: %s SCREENSHOT.png\n", checker);
            return 2;
        }
        if (!Load(checker, argv[1])) return 1;
        std::printf("screenshot %d x %d\n", w_, h_);
        return 0;
    }

    // Reads the picture at `path`; false (with one line on standard error) when it
    // cannot be read.
    bool Load(const char* checker, const char* path) {
        std::ifstream in(path, std::ios::binary);
        const std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(in),
                                               std::istreambuf_iterator<char>()};
        int channels = 0;
        if (data_) stbi_image_free(data_);
        data_ = bytes.empty() ? nullptr
                              : stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()),
                                                      &w_, &h_, &channels, 3);
        if (!data_) {
            std::fprintf(stderr, "%s: cannot read %s: %s\n", checker, path,
                         bytes.empty() ? "no such file, or empty" : stbi_failure_reason());
            return false;
        }
        return true;
    }

    int width() const { return w_; }
    int height() const { return h_; }
    Pixel At(int x, int y) const {
        const unsigned char* p = data_ + (static_cast<std::size_t>(y) * w_ + x) * 3;
        return Pixel{p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f};
    }
    // Share of the pixels in a box (fractions of the frame) that pass `test`.
    template <class Test>
    double Share(double x0, double y0, double x1, double y1, Test test) const {
        int all = 0, hits = 0;
        for (int y = static_cast<int>(y0 * h_); y < static_cast<int>(y1 * h_); ++y)
            for (int x = static_cast<int>(x0 * w_); x < static_cast<int>(x1 * w_); ++x) {
                ++all;
                hits += test(At(x, y)) ? 1 : 0;
            }
        return all ? static_cast<double>(hits) / all : 0.0;
    }

    // The mean colour of a box of pixels, [x0, x1) x [y0, y1) from the top-left.
    Pixel Mean(int x0, int y0, int x1, int y1) const {
        Pixel sum{0, 0, 0};
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                const Pixel p = At(x, y);
                sum.r += p.r, sum.g += p.g, sum.b += p.b;
            }
        const float n = static_cast<float>((x1 - x0) * (y1 - y0));
        return n > 0 ? Pixel{sum.r / n, sum.g / n, sum.b / n} : sum;
    }
    // How many pixels of such a box pass `test`.
    template <class Test>
    int Count(int x0, int y0, int x1, int y1, Test test) const {
        int hits = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) hits += test(At(x, y)) ? 1 : 0;
        return hits;
    }

private:
    unsigned char* data_ = nullptr;
    int w_ = 0, h_ = 0;
};

class Findings {
public:
    void Check(bool ok, const char* what, double value) {
        std::printf("%s %-66s %.3f\n", ok ? "ok  " : "FAIL", what, value);
        if (!ok) ++failures_;
    }
    int ExitStatus() const { return failures_ == 0 ? 0 : 1; }

private:
    int failures_ = 0;
};

}  // namespace visual
