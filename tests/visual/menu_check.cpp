// Reads a screenshot of the main menu and checks what a player would see: the dusk
// sky behind the panel, the light ring of the logo at the top, the orange PLAY button
// in the middle with its light caption, and the smaller buttons below it. Prints each
// finding; exit 1 on a failure.
#include <cstdio>

#include <stb/stb_image.h>

namespace {

struct Pixel {
    float r, g, b;
    float luminance() const { return 0.2126f * r + 0.7152f * g + 0.0722f * b; }
    bool orange() const { return r > 0.65f && r > g * 1.25f && g > b * 1.3f; }
    bool light() const { return r > 0.8f && g > 0.8f && b > 0.7f; }
};

int failures = 0;

void Check(bool ok, const char* what, double value) {
    std::printf("%s %-58s %.3f\n", ok ? "ok  " : "FAIL", what, value);
    if (!ok) ++failures;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: menu_check SCREENSHOT.png\n");
        return 2;
    }
    int w = 0, h = 0, n = 0;
    unsigned char* data = stbi_load(argv[1], &w, &h, &n, 3);
    if (!data) {
        std::fprintf(stderr, "menu_check: cannot read %s: %s\n", argv[1], stbi_failure_reason());
        return 1;
    }
    auto at = [&](int x, int y) {  // y from the top, as the file stores rows
        const unsigned char* p = data + (static_cast<size_t>(y) * w + x) * 3;
        return Pixel{p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f};
    };
    // Share of pixels in a box (fractions of the frame) that pass a test.
    auto share = [&](double x0, double y0, double x1, double y1, auto test) {
        int all = 0, hits = 0;
        for (int y = static_cast<int>(y0 * h); y < static_cast<int>(y1 * h); ++y)
            for (int x = static_cast<int>(x0 * w); x < static_cast<int>(x1 * w); ++x) {
                ++all;
                hits += test(at(x, y)) ? 1 : 0;
            }
        return all ? static_cast<double>(hits) / all : 0.0;
    };
    std::printf("screenshot %d x %d\n", w, h);
    Check(w >= 320 && h >= 240, "image is a real frame (width)", w);

    // The dusk sky behind the panel: a warm glow along the horizon, brighter than the
    // dark land at the bottom of the frame.
    const Pixel glow = at(w / 20, static_cast<int>(h * 0.37));
    const Pixel land = at(w / 20, static_cast<int>(h * 0.95));
    Check(glow.r > glow.b + 0.15f, "the horizon glows orange at the side (red - blue)",
          glow.r - glow.b);
    Check(glow.luminance() > land.luminance() + 0.2f,
          "the glow is brighter than the land below (luminance difference)",
          glow.luminance() - land.luminance());

    // The logo's ring and ticks at the top centre (the layout is 1280 x 720 based).
    const double ring = share(0.40, 0.04, 0.60, 0.36, [](Pixel p) { return p.light(); });
    Check(ring > 0.02, "the logo's light ring at the top (share)", ring);

    // The PLAY button: an orange face around the middle, with a light caption on it.
    const double face = share(0.40, 0.52, 0.60, 0.62, [](Pixel p) { return p.orange(); });
    Check(face > 0.5, "orange PLAY button in the middle (share)", face);
    const double caption = share(0.44, 0.53, 0.56, 0.61, [](Pixel p) { return p.light(); });
    Check(caption > 0.03 && caption < 0.6, "its caption is drawn on it (share)", caption);

    // The smaller buttons below: the green-grey face of the plain buttons.
    const double plain = share(0.30, 0.68, 0.60, 0.86, [](Pixel p) {
        return p.g > p.r && p.g > p.b && p.luminance() > 0.15f && p.luminance() < 0.6f;
    });
    Check(plain > 0.2, "the row of plain buttons below (share)", plain);

    stbi_image_free(data);
    return failures == 0 ? 0 : 1;
}
