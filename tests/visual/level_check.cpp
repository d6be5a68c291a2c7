// Reads two screenshots of the same level and frame, one as the player sees it
// (shadows, anti-aliasing) and one drawn plain (neither), and checks what a
// player would notice: ground in shadow darker than the lit ground beside it,
// a sky that glows around the sun, and edges that step smoothly instead of in
// hard stairs. With `--plain-look` the first picture is of a quality that has
// neither, and must match the plain one (and still show the sun's glow). Prints
// each finding; exit 1 on a failure.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string_view>
#include <vector>

#include "Screenshot.h"

namespace {

// The picture's channels as flat arrays: the checks below walk every pixel
// several times, with neighbours.
struct Image {
    int w = 0, h = 0;
    std::vector<float> r, g, b, lum;
    bool Load(const char* path) {
        visual::Screenshot shot;
        if (!shot.Load("level_check", path)) return false;
        w = shot.width(), h = shot.height();
        const size_t count = static_cast<size_t>(w) * h;
        r.resize(count), g.resize(count), b.resize(count), lum.resize(count);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const visual::Pixel p = shot.At(x, y);
                const size_t i = At(x, y);
                r[i] = p.r, g[i] = p.g, b[i] = p.b, lum[i] = p.luminance();
            }
        return true;
    }
    size_t At(int x, int y) const { return static_cast<size_t>(y) * w + x; }  // y from the top
};

visual::Findings findings;

void Check(bool ok, const char* what, double value) {
    findings.Check(ok, what, value);
}

// The rifle and hands in the lower right are drawn by their own camera and are
// not ground.
bool Ground(const Image& im, int x, int y) {
    if (y < im.h * 52 / 100) return false;
    if (x > im.w * 54 / 100 && x < im.w * 82 / 100 && y > im.h * 57 / 100) return false;
    return y < im.h * 93 / 100;  // above the hint line of the HUD
}

// Shadow: pixels the shadows darkened (with all their neighbours, so the soft
// rim of an anti-aliased edge does not count), each compared with the nearest
// untouched ground pixel beside it in the same picture.
void CheckShadows(const Image& shot, const Image& plain) {
    auto darkened = [&](int x, int y, float by) {
        const size_t i = shot.At(x, y);
        return plain.lum[i] > 0.03f && shot.lum[i] < plain.lum[i] * by;
    };
    auto untouched = [&](int x, int y) {
        const size_t i = shot.At(x, y);
        return std::abs(shot.lum[i] - plain.lum[i]) <= 0.02f * std::max(plain.lum[i], 0.05f);
    };
    int shadowed = 0, paired = 0, darker = 0, groundPixels = 0;
    double shadowSum = 0.0, litSum = 0.0;
    for (int y = 1; y < shot.h - 1; ++y)
        for (int x = 1; x < shot.w - 1; ++x) {
            if (!Ground(shot, x, y)) continue;
            ++groundPixels;
            bool core = darkened(x, y, 0.9f);
            for (int dy = -1; core && dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) core = core && darkened(x + dx, y + dy, 0.95f);
            if (!core) continue;
            ++shadowed;
            // The nearest lit pixel left, right, above or below, within 10 px.
            float lit = -1.0f;
            for (int d = 2; d <= 10 && lit < 0.0f; ++d) {
                const int xs[4] = {x - d, x + d, x, x}, ys[4] = {y, y, y - d, y + d};
                for (int k = 0; k < 4 && lit < 0.0f; ++k)
                    if (xs[k] >= 0 && xs[k] < shot.w && ys[k] >= 0 && ys[k] < shot.h &&
                        Ground(shot, xs[k], ys[k]) && untouched(xs[k], ys[k]))
                        lit = shot.lum[shot.At(xs[k], ys[k])];
            }
            if (lit < 0.0f) continue;
            ++paired;
            shadowSum += shot.lum[shot.At(x, y)];
            litSum += lit;
            if (shot.lum[shot.At(x, y)] < lit * 0.95f) ++darker;
        }
    std::printf("ground %d px, in shadow %d px, beside lit ground %d px\n", groundPixels, shadowed,
                paired);
    // A view into the sun shows short shadows (they fall toward the player), so
    // the bar is an area a player notices rather than a share of the ground.
    Check(shadowed >= 200, "shadows fall on the ground (pixels)", shadowed);
    // Grass and bare patches vary by a tenth or two from pixel to pixel, so a
    // shadow pixel beside a bright tuft can lose (up to about two in five in a
    // view into the sun); the shadow as a whole must not.
    Check(paired >= 100 && darker >= paired / 2,
          "shadowed ground darker than the lit ground beside it (% of pixels)",
          100.0 * darker / std::max(paired, 1));
    Check(paired > 0 && shadowSum < 0.92 * litSum,
          "shadowed ground darker than the lit ground beside it (mean ratio)",
          paired ? shadowSum / litSum : 0.0);
}

// Sun glow: the brightest spot of the sky (a 9 x 9 mean, so HUD text strokes do
// not qualify) must be near white, with the sky fading and cooling from it.
void CheckSunGlow(const Image& shot) {
    const int top = shot.h * 48 / 100;
    double best = -1.0;
    int sx = 0, sy = 0;
    for (int y = 4; y < top; y += 2)
        for (int x = 4; x < shot.w - 4; x += 2) {
            double sum = 0.0;
            for (int dy = -4; dy <= 4; ++dy)
                for (int dx = -4; dx <= 4; ++dx) sum += shot.lum[shot.At(x + dx, y + dy)];
            if (sum > best) best = sum, sx = x, sy = y;
        }
    best /= 81.0;
    std::printf("brightest sky at %d, %d\n", sx, sy);
    // Mean luminance and warmth (red over blue) of the sky above the sun's
    // height, in rings around it.
    auto ring = [&](float r0, float r1, double& warmth) {
        double sum = 0.0, warm = 0.0;
        int n = 0;
        for (int y = std::max(0, sy - static_cast<int>(r1)); y <= sy; ++y)
            for (int x = std::max(0, sx - static_cast<int>(r1));
                 x <= std::min(shot.w - 1, sx + static_cast<int>(r1)); ++x) {
                const float d = std::hypot(static_cast<float>(x - sx), static_cast<float>(y - sy));
                if (d < r0 || d > r1) continue;
                const size_t i = shot.At(x, y);
                sum += shot.lum[i], warm += shot.r[i] - shot.b[i], ++n;
            }
        warmth = n ? warm / n : 0.0;
        return n ? sum / n : 0.0;
    };
    double warmNear = 0, warmFar = 0;
    const double near = ring(30, 70, warmNear), far = ring(220, 320, warmFar);
    Check(best > 0.93, "the sun: a near-white spot in the sky (luminance)", best);
    Check(near > far + 0.04, "a glow: sky near the sun brighter than far from it", near - far);
    Check(warmNear > warmFar, "the glow is warmer than the open sky (red - blue)",
          warmNear - warmFar);
}

// Anti-aliasing: across strong edges (a change of 0.2 or more over three
// pixels), a smoothed picture has in-between pixels where a hard one jumps.
double SoftEdgeShare(const Image& im) {
    int edges = 0, soft = 0;
    for (int y = im.h * 25 / 100; y < im.h * 90 / 100; ++y)
        for (int x = 1; x < im.w - 1; ++x)
            for (int axis = 0; axis < 2; ++axis) {
                const size_t a = axis ? im.At(x, y - 1) : im.At(x - 1, y);
                const size_t c = axis ? im.At(x, y + 1) : im.At(x + 1, y);
                const float lo = std::min(im.lum[a], im.lum[c]),
                            hi = std::max(im.lum[a], im.lum[c]);
                if (hi - lo < 0.2f) continue;
                ++edges;
                const float m = im.lum[im.At(x, y)];
                if (m > lo + 0.2f * (hi - lo) && m < hi - 0.2f * (hi - lo)) ++soft;
            }
    return edges ? static_cast<double>(soft) / edges : 0.0;
}

// A look without shadows or smoothing: the same picture as the plain one, but for
// the grass swaying a little between two runs.
void CheckSameAsPlain(const Image& shot, const Image& plain) {
    int differ = 0;
    for (size_t i = 0; i < shot.lum.size(); ++i)
        if (std::abs(shot.lum[i] - plain.lum[i]) > 0.08f) ++differ;
    const double share = static_cast<double>(differ) / static_cast<double>(shot.lum.size());
    std::printf("pixels that differ from the plain picture: %.4f\n", share);
    Check(share < 0.01, "no shadows and no smoothing: the plain picture (share of pixels apart)",
          share);
}

void CheckEdges(const Image& shot, const Image& plain) {
    const double smooth = SoftEdgeShare(shot), hard = SoftEdgeShare(plain);
    std::printf("edges with in-between pixels: %.3f anti-aliased, %.3f plain\n", smooth, hard);
    Check(smooth > hard * 1.4 && smooth > hard + 0.08,
          "edges anti-aliased (in-between share over the plain picture)", smooth - hard);
}

}  // namespace

int main(int argc, char** argv) {
    const bool plainLook = argc == 4 && std::string_view(argv[3]) == "--plain-look";
    if (argc != 3 && !plainLook) {
        std::fprintf(stderr, "usage: level_check SHOT.png PLAIN.png [--plain-look]\n");
        return 2;
    }
    Image shot, plain;
    if (!shot.Load(argv[1]) || !plain.Load(argv[2])) return 1;
    std::printf("screenshot %d x %d\n", shot.w, shot.h);
    if (shot.w != plain.w || shot.h != plain.h || shot.w < 320 || shot.h < 240) {
        std::fprintf(stderr, "level_check: the two pictures must be one real frame size\n");
        return 1;
    }
    if (plainLook) {
        CheckSameAsPlain(shot, plain);
        CheckSunGlow(shot);
        return findings.ExitStatus();
    }
    CheckShadows(shot, plain);
    CheckSunGlow(shot);
    CheckEdges(shot, plain);
    return findings.ExitStatus();
}
