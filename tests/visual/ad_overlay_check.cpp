// Reads a screenshot taken while a full-screen test ad is up and checks what a player
// would see: the game covered by the ad's flat dark page, the Close button lighter in
// the top-right corner, and the white "Test ad" title in the middle. Prints each
// finding; exit 1 on a failure.
#include "Screenshot.h"

int main(int argc, char** argv) {
    visual::Screenshot shot;
    if (const int status = shot.Open("ad_overlay_check", argc, argv)) return status;
    visual::Findings findings;
    const int w = shot.width(), h = shot.height();
    auto at = [&shot](int x, int y) { return shot.At(x, y); };
    using visual::Pixel;

    // The page: the lower half, away from the texts, is one dark colour.
    int dark = 0, total = 0;
    for (int y = h * 3 / 4; y < h - 4; y += 4)
        for (int x = 4; x < w - 4; x += 4, ++total)
            if (at(x, y).luminance() < 0.12f) ++dark;
    findings.Check(total > 0 && dark == total, "the game is covered by the dark ad page",
                   double(dark) / total);

    // The Close button: a lighter panel 16 px in from the top-right corner.
    const Pixel button = at(w - 16 - 20, 16 + 8);
    findings.Check(button.luminance() > 0.2f && button.luminance() < 0.5f,
                   "Close button panel in the corner", button.luminance());

    // The title: white text across the middle, about 30% down.
    int white = 0;
    for (int y = h * 30 / 100; y < h * 30 / 100 + 60; ++y)
        for (int x = w * 2 / 5; x < w * 3 / 5; ++x)
            if (at(x, y).luminance() > 0.85f) ++white;
    findings.Check(white > 100, "white \"Test ad\" title in the middle", white);

    return findings.ExitStatus();
}
