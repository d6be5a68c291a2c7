// Reads a screenshot taken while a full-screen test ad is up and checks what a player
// would see: an ad of our own, a poster of one of our places filling the page with
// its title and an orange call to action over a shade, the yellow "Test ad" mark in
// the top-left corner and the Close button in the top-right. Prints each finding;
// exit 1 on a failure.
#include <cmath>

#include "Screenshot.h"

int main(int argc, char** argv) {
    visual::Screenshot shot;
    if (const int status = shot.Open("ad_overlay_check", argc, argv)) return status;
    visual::Findings findings;
    const int w = shot.width(), h = shot.height();
    using visual::Pixel;
    findings.Check(w == 1280 && h == 720, "the frame has the window's size (width)", w);
    if (w != 1280 || h != 720) return findings.ExitStatus();

    // The poster: the upper part of the page is a picture, not one flat colour.
    double sum = 0.0, squares = 0.0;
    int n = 0;
    for (int y = 110; y < 400; y += 3)
        for (int x = 0; x < w; x += 3, ++n) {
            const double l = shot.At(x, y).luminance();
            sum += l;
            squares += l * l;
        }
    const double mean = sum / n, spread = std::sqrt(std::max(0.0, squares / n - mean * mean));
    findings.Check(spread > 0.1, "a poster fills the page (luminance spread)", spread);

    // The marks of a test ad and the Close button.
    const double mark = shot.Share(20.0 / w, 20.0 / h, 60.0 / w, 28.0 / h,
                                   [](Pixel p) { return p.r > 0.8f && p.g > 0.6f && p.b < 0.45f; });
    findings.Check(mark > 0.8, "the yellow \"Test ad\" mark top left (share)", mark);
    const Pixel button = shot.At(w - 16 - 20, 16 + 8);
    findings.Check(button.luminance() > 0.2f && button.luminance() < 0.5f,
                   "Close button panel in the corner", button.luminance());

    // The call to action, bottom right, and the title in light letters at the left.
    const double action = shot.Share(0.75, 0.70, 0.95, 0.76, [](Pixel p) {
        return p.r > 0.7f && p.r > p.g * 1.25f && p.g > p.b * 1.4f;
    });
    findings.Check(action > 0.6, "an orange call to action (share)", action);
    const double title =
        shot.Share(0.03, 0.69, 0.30, 0.74, [](Pixel p) { return p.luminance() > 0.8f; });
    findings.Check(title > 0.03, "the title in light letters (share)", title);
    return findings.ExitStatus();
}
