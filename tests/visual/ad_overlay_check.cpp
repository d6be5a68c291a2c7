// Reads a screenshot taken while a full-screen test ad is up and checks what a player
// would see: the game covered by the ad's flat dark page, the Close button lighter in
// the top-right corner, and the white "Test ad" title in the middle. Prints each
// finding; exit 1 on a failure.
#include <cstdio>

#include <stb/stb_image.h>

namespace {

struct Pixel {
    float r, g, b;
    float luminance() const { return 0.2126f * r + 0.7152f * g + 0.0722f * b; }
};

int failures = 0;

void Check(bool ok, const char* what, double value) {
    std::printf("%s %-58s %.3f\n", ok ? "ok  " : "FAIL", what, value);
    if (!ok) ++failures;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: ad_overlay_check SCREENSHOT.png\n");
        return 2;
    }
    int w = 0, h = 0, n = 0;
    unsigned char* data = stbi_load(argv[1], &w, &h, &n, 3);
    if (!data) {
        std::fprintf(stderr, "ad_overlay_check: cannot read %s: %s\n", argv[1],
                     stbi_failure_reason());
        return 1;
    }
    auto at = [&](int x, int y) {  // y from the top
        const unsigned char* p = data + (static_cast<size_t>(y) * w + x) * 3;
        return Pixel{p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f};
    };
    std::printf("screenshot %d x %d\n", w, h);

    // The page: the lower half, away from the texts, is one dark colour.
    int dark = 0, total = 0;
    for (int y = h * 3 / 4; y < h - 4; y += 4)
        for (int x = 4; x < w - 4; x += 4, ++total)
            if (at(x, y).luminance() < 0.12f) ++dark;
    Check(total > 0 && dark == total, "the game is covered by the dark ad page",
          double(dark) / total);

    // The Close button: a lighter panel 16 px in from the top-right corner.
    const Pixel button = at(w - 16 - 20, 16 + 8);
    Check(button.luminance() > 0.2f && button.luminance() < 0.5f,
          "Close button panel in the corner", button.luminance());

    // The title: white text across the middle, about 30% down.
    int white = 0;
    for (int y = h * 30 / 100; y < h * 30 / 100 + 60; ++y)
        for (int x = w * 2 / 5; x < w * 3 / 5; ++x)
            if (at(x, y).luminance() > 0.85f) ++white;
    Check(white > 100, "white \"Test ad\" title in the middle", white);

    stbi_image_free(data);
    return failures ? 1 : 0;
}
