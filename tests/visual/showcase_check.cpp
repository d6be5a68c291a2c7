// Reads a screenshot of the showcase scene and checks what a player would see:
// sky at the top, lit green terrain below, the white title in its corner, and a
// picture that is not one flat colour. Prints each finding; exit 1 on a failure.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "Screenshot.h"

namespace {

using visual::Pixel;

bool Greenish(Pixel p) {
    return p.g > p.r * 1.02f && p.g > p.b * 1.1f;
}
bool White(Pixel p) {
    return p.r > 0.92f && p.g > 0.92f && p.b > 0.92f;
}

}  // namespace

int main(int argc, char** argv) {
    visual::Screenshot shot;
    if (const int status = shot.Open("showcase_check", argc, argv)) return status;
    visual::Findings findings;
    const int w = shot.width(), h = shot.height();
    auto at = [&shot](int x, int y) { return shot.At(x, y); };
    findings.Check(w >= 320 && h >= 240, "image is a real frame (width)", w);

    // Sky: the top band right of the title.
    double skyR = 0, skyG = 0, skyB = 0;
    int skyCount = 0;
    for (int y = 0; y < h / 20; ++y)
        for (int x = w / 2; x < w; x += 2) {
            const Pixel p = at(x, y);
            skyR += p.r, skyG += p.g, skyB += p.b, ++skyCount;
        }
    skyR /= skyCount, skyG /= skyCount, skyB /= skyCount;
    findings.Check(skyB > skyR + 0.1 && skyB > skyG && skyB > 0.5,
                   "sky at the top is blue (mean blue)", skyB);

    // Terrain: the bottom quarter is mostly green; below the horizon the sun
    // lights slopes facing it more than those turned away.
    int bottomCount = 0, bottomGreen = 0;
    for (int y = h * 3 / 4; y < h; y += 2)
        for (int x = 0; x < w; x += 2) {
            ++bottomCount;
            bottomGreen += Greenish(at(x, y));
        }
    std::vector<float> groundLum;
    for (int y = h / 2; y < h; y += 2)
        for (int x = 0; x < w; x += 2)
            if (const Pixel p = at(x, y); Greenish(p)) groundLum.push_back(p.luminance());
    const double greenShare = static_cast<double>(bottomGreen) / bottomCount;
    findings.Check(greenShare > 0.6, "bottom quarter is green terrain (share)", greenShare);
    std::sort(groundLum.begin(), groundLum.end());
    if (!groundLum.empty()) {
        const float dark = groundLum[groundLum.size() / 10];
        const float lit = groundLum[groundLum.size() * 9 / 10];
        findings.Check(lit > dark * 1.2f, "terrain is brighter where the sun falls (p90/p10)",
                       lit / std::max(dark, 1e-3f));
        findings.Check(dark > 0.08f, "terrain in shade still gets ambient light (p10)", dark);
    }

    // Title: white glyph pixels inside its rectangle (see Showcase::LabelRect:
    // 40 px in, 30..110 px from the top at 720 lines, scaled with the height).
    const float s = static_cast<float>(h) / 720.0f;
    int labelWhite = 0, elsewhereWhite = 0;
    for (int y = static_cast<int>(30 * s); y < static_cast<int>(110 * s); ++y) {
        for (int x = static_cast<int>(40 * s); x < static_cast<int>(460 * s); ++x)
            labelWhite += White(at(x, y));
        for (int x = static_cast<int>(700 * s); x < std::min(w, static_cast<int>(1120 * s)); ++x)
            elsewhereWhite += White(at(x, y));
    }
    findings.Check(labelWhite > 300 * s * s, "title text is drawn in its rectangle (white pixels)",
                   labelWhite);
    findings.Check(elsewhereWhite < 20, "no such text beside it (white pixels)", elsewhereWhite);

    // Not uniform: brightness varies across the frame.
    double sum = 0, sq = 0;
    int count = 0;
    for (int y = 0; y < h; y += 4)
        for (int x = 0; x < w; x += 4) {
            const double l = at(x, y).luminance();
            sum += l, sq += l * l, ++count;
        }
    const double mean = sum / count;
    const double deviation = std::sqrt(std::max(0.0, sq / count - mean * mean));
    findings.Check(deviation > 0.05, "the picture is not one flat colour (deviation)", deviation);

    return findings.ExitStatus();
}
