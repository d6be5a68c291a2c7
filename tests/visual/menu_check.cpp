// Reads a screenshot of the main menu and checks what a player would see: the dusk
// sky behind the panel, the light ring of the logo at the top, the orange PLAY button
// in the middle with its light caption, and the smaller buttons below it. Prints each
// finding; exit 1 on a failure.
#include "Screenshot.h"

namespace {

using visual::Pixel;

bool Orange(Pixel p) {
    return p.r > 0.65f && p.r > p.g * 1.25f && p.g > p.b * 1.3f;
}
bool Light(Pixel p) {
    return p.r > 0.8f && p.g > 0.8f && p.b > 0.7f;
}

}  // namespace

int main(int argc, char** argv) {
    visual::Screenshot shot;
    if (const int status = shot.Open("menu_check", argc, argv)) return status;
    visual::Findings findings;
    const int w = shot.width(), h = shot.height();
    findings.Check(w >= 320 && h >= 240, "image is a real frame (width)", w);

    // The dusk sky behind the panel: a warm glow along the horizon, brighter than the
    // dark land at the bottom of the frame.
    const Pixel glow = shot.At(w / 20, static_cast<int>(h * 0.37));
    const Pixel land = shot.At(w / 20, static_cast<int>(h * 0.95));
    findings.Check(glow.r > glow.b + 0.15f, "the horizon glows orange at the side (red - blue)",
                   glow.r - glow.b);
    findings.Check(glow.luminance() > land.luminance() + 0.2f,
                   "the glow is brighter than the land below (luminance difference)",
                   glow.luminance() - land.luminance());

    // The logo's ring and ticks at the top centre (the layout is 1280 x 720 based).
    const double ring = shot.Share(0.40, 0.04, 0.60, 0.36, Light);
    findings.Check(ring > 0.02, "the logo's light ring at the top (share)", ring);

    // The PLAY button: an orange face around the middle, with a light caption on it.
    const double face = shot.Share(0.40, 0.52, 0.60, 0.62, Orange);
    findings.Check(face > 0.5, "orange PLAY button in the middle (share)", face);
    const double caption = shot.Share(0.44, 0.53, 0.56, 0.61, Light);
    findings.Check(caption > 0.03 && caption < 0.6, "its caption is drawn on it (share)", caption);

    // The smaller buttons below: the green-grey face of the plain buttons.
    const double plain = shot.Share(0.30, 0.68, 0.60, 0.86, [](Pixel p) {
        return p.g > p.r && p.g > p.b && p.luminance() > 0.15f && p.luminance() < 0.6f;
    });
    findings.Check(plain > 0.2, "the row of plain buttons below (share)", plain);
    return findings.ExitStatus();
}
