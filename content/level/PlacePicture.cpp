/*
 * Paints a landscape view of a place on the CPU and hands it out as sprites that are kept and
 * reused. A Painter sets up its land, camera and sun when constructed, then lays down sky, land
 * and props in that order: the land overwrites the sky and fills the depth buffer that the props
 * are tested against. For creates a sprite whose pixels are painted later through Render, and
 * Prepare asks For for every level's sprite and has one worker paint them. The sprite map and the
 * set of started sizes belong to the main loop; Render shares no state between calls, so it can
 * run on the worker.
 */
#include "content/level/PlacePicture.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <set>
#include <tuple>

#include "content/level/LevelLayout.h"
#include "content/level/PropScatter.h"
#include "content/level/TerrainShape.h"
#include "engine/render/resources/Texture.h"
#include "engine/threads/WorkerThread.h"

namespace content {
namespace {

using engine::Color;
using engine::Vector3;
namespace math = engine::math;

// Props beyond this are dropped as well, so none stands where no land was painted.
constexpr float kFarthest = 720.0f;  // metres the land is marched out to
constexpr float kFov = 64.0f;        // horizontal, degrees

// Smoothstep: 0 up to e0, 1 from e1 on, with a soft start and end between. The edges must differ,
// since their difference is the divisor. Smooth(0, 1.5, 0.75) gives t = 0.5 and returns 0.5.
float Smooth(float e0, float e1, float v) {
    const float t = std::clamp((v - e0) / (e1 - e0), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

// The weight is not clamped here, so callers keep t within 0..1. The result is opaque whatever the
// inputs' alpha.
Color Mix(const Color& a, const Color& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, 1.0f};
}

Color Scale(const Color& c, float s) {
    return {c.r * s, c.g * s, c.b * s, 1.0f};
}

Color Times(const Color& a, const Color& b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, 1.0f};
}

// Repeatable noise for a lattice point, 0 to 1 inclusive. The work is done unsigned because
// overflow wraps there, while signed overflow would be undefined; negative coordinates convert
// cleanly too.
float Hash2(int x, int y) {
    uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return static_cast<float>((h ^ (h >> 16)) & 0xFFFFu) / 65535.0f;
}

// Blends the hashes of the four surrounding lattice points. Using floor rather than a plain cast
// keeps fx and fy within 0..1 for negative coordinates, and the eased weights avoid visible
// creases along cell borders.
float ValueNoise(float x, float y) {
    const int ix = static_cast<int>(std::floor(x)), iy = static_cast<int>(std::floor(y));
    const float fx = x - static_cast<float>(ix), fy = y - static_cast<float>(iy);
    const float ux = fx * fx * (3 - 2 * fx), uy = fy * fy * (3 - 2 * fy);
    const float a = Hash2(ix, iy), b = Hash2(ix + 1, iy);
    const float c = Hash2(ix, iy + 1), d = Hash2(ix + 1, iy + 1);
    return a + (b - a) * ux + (c - a) * uy + (a - b - c + d) * ux * uy;
}

// The view: where the eye is and how a world point lands on the picture.
struct View {
    // The three directions are unit length and at right angles to each other; focal, cx and cy are
    // in pixels.
    Vector3 eye, forward, right, up;
    float focal, cx, cy;
    // Depth is measured along the view direction, not straight to the point. Points behind the eye
    // or less than half a metre ahead return false, which keeps the division sound; sx and sy are
    // then left as they were. Screen y grows downward, hence the minus.
    bool Project(const Vector3& p, float& sx, float& sy, float& depth) const {
        const Vector3 v = p - eye;
        depth = math::Dot(v, forward);
        if (depth < 0.5f) return false;
        sx = cx + math::Dot(v, right) / depth * focal;
        sy = cy - math::Dot(v, up) / depth * focal;
        return true;
    }
};

// Rows run from the top of the picture down. Both arrays must hold w * h entries before At or
// DepthAt is used.
struct Canvas {
    int w, h;
    std::vector<Color> px;
    std::vector<float> depth;
    Color& At(int x, int y) { return px[static_cast<size_t>(y) * w + x]; }
    float& DepthAt(int x, int y) { return depth[static_cast<size_t>(y) * w + x]; }
    // A pixel of a prop at `d` metres, kept only in front of the land there.
    void Plot(int x, int y, float d, const Color& c) {
        // The bounds are tested first because DepthAt indexes without a check. At equal depth the
        // pixel already there stays.
        if (x < 0 || y < 0 || x >= w || y >= h || d >= DepthAt(x, y)) return;
        At(x, y) = c;
        DepthAt(x, y) = d;
    }
};

// Meant for one picture: construct it, then call Paint once. A second Paint would find the first
// one's prop depths still standing above the land.
class Painter {
public:
    Painter(const Place& place, int w, int h) : place_(place), land_(place), canvas_{w, h, {}, {}} {
        canvas_.px.assign(static_cast<size_t>(w) * h, Color::Black());
        // Farther than any land or prop, so whatever is drawn over bare sky passes the depth test.
        canvas_.depth.assign(static_cast<size_t>(w) * h, 1e9f);
        const VantageDef& v = place.vantage;
        view_.eye = land_.Vantage() + Vector3(0.0f, LevelLayout::kEyeHeight, 0.0f);
        // Only the horizontal heading is wanted here, so the look point must differ from the
        // vantage point in x or z.
        Vector3 flat = v.look - Vector3(v.x, 0.0f, v.z);
        flat.y = 0.0f;
        flat = math::Normalize(flat);
        // Tipped down toward where the animals land, so a high vantage point shows
        // the ground below it and a low one the horizon.
        const Vector3 target(v.look.x, land_.Height(v.look.x, v.look.z), v.look.z);
        const float drop = view_.eye.y - target.y;
        const float reach = math::Distance(Vector3(v.x, 0, v.z), Vector3(v.look.x, 0, v.look.z));
        // An eye 10 m above a target 100 m away gives atan2 = 0.1, times 0.7 = 0.07 radians. The
        // limits keep the tilt between about 1 and 11 degrees downward, even when the target lies
        // higher than the eye.
        const float pitch = std::clamp(std::atan2(drop, reach) * 0.7f, 0.02f, 0.2f);
        view_.forward = math::Normalize(flat * std::cos(pitch) - math::kUp * std::sin(pitch));
        // The tilt limit keeps forward well away from vertical, so this cross product cannot
        // vanish. Up then follows from the other two and is already unit length.
        view_.right = math::Normalize(math::Cross(math::kUp, view_.forward));
        view_.up = math::Cross(view_.forward, view_.right);
        // Half the width over the tangent of half the angle: 160 / tan 32 = about 256 pixels for a
        // 320 wide picture. The horizontal angle is fixed, so a taller picture shows more above
        // and below.
        view_.focal = static_cast<float>(w) * 0.5f / std::tan(kFov * 0.5f * math::kDeg2Rad);
        view_.cx = static_cast<float>(w) * 0.5f;
        view_.cy = static_cast<float>(h) * 0.5f;
        // The sun as the mood places it, relative to the first view.
        const float yaw = std::atan2(flat.x, flat.z) + place.mood.sunAzimuth * math::kDeg2Rad;
        const float el = place.mood.sunElevation * math::kDeg2Rad;
        // Unit length by construction, which the dot products in SkyColor and Lit rely on. Yaw is
        // measured from +z toward +x, matching the atan2 above.
        sun_ = Vector3(std::sin(yaw) * std::cos(el), std::sin(el), std::cos(yaw) * std::cos(el));
    }

    std::vector<uint8_t> Paint() {
        Sky();
        Land();
        Props();
        return Pixels();
    }

private:
    // The reverse of Project: a position in pixels becomes a unit direction from the eye. Callers
    // add 0.5 to aim at the middle of a pixel.
    Vector3 RayThrough(float x, float y) const {
        return math::Normalize(view_.forward * view_.focal + view_.right * (x - view_.cx) -
                               view_.up * (y - view_.cy));
    }

    // The haze stops at nine tenths, so even the farthest land keeps a little of its own colour.
    Color Fog(const Color& c, float distance) const {
        const LevelMood& m = place_.mood;
        const float f = Smooth(m.fogStart, m.fogEnd, distance) * 0.9f;
        return Mix(c, m.fogColor, f);
    }

    // Expects a unit direction. Directions below the horizon get the plain horizon colour plus any
    // sun glow.
    Color SkyColor(const Vector3& d) const {
        const LevelMood& m = place_.mood;
        // Clamped before the power, since a negative base with a fractional exponent gives NaN.
        const float up = std::max(d.y, 0.0f);
        Color c = Mix(m.skyHorizon, m.skyTop, std::pow(up, 0.55f));
        // Clouds: soft noise on a flat layer overhead, thicker with the cover.
        if (d.y > 0.01f) {
            // Dividing by the height finds where the ray meets a flat layer, so clouds crowd
            // together toward the horizon. The test above keeps the quotient finite.
            const float u = d.x / d.y * 1.6f, v = d.z / d.y * 1.6f;
            const float n = 0.6f * ValueNoise(u, v) + 0.4f * ValueNoise(u * 2.7f, v * 2.7f);
            // More cover lowers both thresholds: at 0.5, cloud starts at noise 0.5 and is full at
            // 0.85. The second factor fades clouds out near the horizon, where the layer would
            // otherwise end in a hard edge.
            const float cloud = Smooth(1.0f - m.cloudCover, 1.15f - m.cloudCover * 0.6f, n) *
                                Smooth(0.01f, 0.12f, d.y);
            c = Mix(c, m.cloudColor, cloud * 0.85f);
        }
        // Without the clamp the even powers below would light the sky opposite the sun as well.
        const float toSun = std::max(math::Dot(d, sun_), 0.0f);
        const float glow =
            m.sunGlow * (0.55f * std::pow(toSun, 12.0f) + 0.45f * std::pow(toSun, 160.0f));
        c = Mix(c, m.sunColor, std::min(glow, 1.0f));
        // The sun's disc: this cosine is an angle of about 2.1 degrees from its centre.
        if (toSun > 0.9993f) c = Mix(c, Color::White(), 0.9f);
        return c;
    }

    void Sky() {
        for (int y = 0; y < canvas_.h; ++y)
            for (int x = 0; x < canvas_.w; ++x)
                canvas_.At(x, y) = SkyColor(
                    RayThrough(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f));
    }

    // Shade weakens only the sun's share, so a shaded surface keeps its full ambient light.
    // Results may exceed 1; Pixels clamps them at the end.
    Color Lit(const Color& albedo, const Vector3& n, float shade = 1.0f) const {
        const LevelMood& m = place_.mood;
        const float sun = std::max(math::Dot(n, sun_), 0.0f) * m.sunIntensity * shade;
        // A little under the sum, so a high sun does not wash the land out.
        constexpr float kExposure = 0.85f;
        return {albedo.r * (m.ambient.r + m.sunColor.r * sun) * kExposure,
                albedo.g * (m.ambient.g + m.sunColor.g * sun) * kExposure,
                albedo.b * (m.ambient.b + m.sunColor.b * sun) * kExposure, 1.0f};
    }

    // Where river and lake overlap, the river's level wins. The level is also returned over the
    // banks, so the caller must compare it with the ground; the huge negative value for no water
    // loses that comparison.
    float WaterLevelAt(float x, float z) const {
        if (land_.HasRiver() && land_.RiverDistance(x, z) <
                                    TerrainShape::kRiverHalfWidth + TerrainShape::kRiverBankWidth)
            return land_.RiverWaterLevel(TerrainShape::Along(x, z));
        if (land_.HasLake() && land_.LakeDistance(x, z) < 1.15f) return TerrainShape::kLakeLevel;
        return -1e9f;
    }

    // Column by column, near to far: each step of the march paints the rows between
    // where the land reached so far and where this step's ground shows.
    void Land() {
        const Color tint = place_.mood.groundTint;
        for (int x = 0; x < canvas_.w; ++x) {
            // One heading serves the whole column: the ray through the middle row, flattened to
            // the ground.
            const Vector3 ray = RayThrough(static_cast<float>(x) + 0.5f, view_.cy);
            Vector3 dir(ray.x, 0.0f, ray.z);
            dir = math::Normalize(dir);
            // First row already covered by nearer land; it only moves upward as the march goes on.
            float top = static_cast<float>(canvas_.h);
            // Steps lengthen with distance, as far ground covers fewer rows: about 0.36 m at the
            // start, 1.15 m at 100 m.
            for (float t = 1.0f; t < kFarthest; t += 0.35f + t * 0.008f) {
                const float px = view_.eye.x + dir.x * t, pz = view_.eye.z + dir.z * t;
                float ground = land_.Height(px, pz);
                const float water = WaterLevelAt(px, pz);
                const bool wet = water > ground;
                const float surface = wet ? water : ground;
                float sx = 0.0f, sy = 0.0f, d = 0.0f;
                if (!view_.Project({px, surface, pz}, sx, sy, d)) continue;
                // This ground is below the picture or hidden behind a nearer rise.
                if (sy >= top) continue;
                Color c;
                if (wet) {
                    // Water mirrors the sky above the far shore, darker where deep.
                    const Vector3 r = math::Normalize(Vector3(dir.x, 0.25f, dir.z));
                    c = Mix(place_.water.shallow, SkyColor(r), 0.35f);
                    // The deep colour takes at most half, reached at 1.5 m of water; at 0.75 m it
                    // takes a quarter.
                    c = Mix(c, place_.water.deep, Smooth(0.0f, 1.5f, water - ground) * 0.5f);
                } else {
                    // The normal comes from height differences 1.5 m to each side. Level ground
                    // gives (0, 3, 0), straight up; ground rising one metre per metre along x
                    // gives (-3, 3, 0), leaning back from the slope.
                    const float e = 1.5f;
                    const Vector3 n = math::Normalize(
                        Vector3(land_.Height(px - e, pz) - land_.Height(px + e, pz), 2.0f * e,
                                land_.Height(px, pz - e) - land_.Height(px, pz + e)));
                    c = Lit(Times(land_.GroundColor({px, ground, pz}, n, false), tint), n);
                }
                c = Fog(c, t);
                // With top at 120 and sy at 100.4, rows 100 to 119 are painted and top becomes
                // 100.
                const int y0 = std::max(0, static_cast<int>(std::floor(sy)));
                for (int y = y0; y < static_cast<int>(top); ++y) {
                    canvas_.At(x, y) = c;
                    canvas_.DepthAt(x, y) = t;
                }
                top = static_cast<float>(y0);
                // The column is full up to the picture's top edge, so farther land cannot show.
                if (top <= 0.0f) break;
            }
        }
    }

    // A pixel column or row within the canvas (a point far off it lands on its edge).
    int ClampX(float x) const {
        // The limits lie one pixel outside the canvas, where Plot discards. Clamping comes before
        // the cast because converting a float beyond int's range is undefined.
        return static_cast<int>(std::clamp(x, -1.0f, static_cast<float>(canvas_.w)));
    }
    int ClampY(float y) const {
        return static_cast<int>(std::clamp(y, -1.0f, static_cast<float>(canvas_.h)));
    }

    // Shades from 1.25 times the colour at the top to 0.75 at the bottom, as if lit from above.
    // The radii used as divisors are at least half a pixel, so a tiny ellipse cannot divide by
    // zero.
    void Ellipse(float cx, float cy, float rx, float ry, float d, const Color& c) {
        // Clipped to the canvas first: a tree beside a tree stand is thousands of
        // pixels across, and only the part on the picture costs anything.
        const int x0 = ClampX(std::floor(cx - rx)), x1 = ClampX(std::ceil(cx + rx));
        const int y0 = ClampY(std::floor(cy - ry)), y1 = ClampY(std::ceil(cy + ry));
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) {
                const float u = (static_cast<float>(x) + 0.5f - cx) / std::max(rx, 0.5f);
                const float v = (static_cast<float>(y) + 0.5f - cy) / std::max(ry, 0.5f);
                if (u * u + v * v <= 1.0f) canvas_.Plot(x, y, d, Scale(c, 1.0f - 0.25f * v));
            }
    }

    // Base is the screen row of the bottom edge and the tip lies height pixels above it. With t
    // going from 0 at the base to 1 at the tip, the width shrinks to nothing and the colour
    // brightens from 0.8 to 1.05.
    void Triangle(float cx, float base, float half, float height, float d, const Color& c) {
        for (int y = ClampY(base - height); y <= ClampY(base); ++y) {
            const float t = (base - static_cast<float>(y)) / std::max(height, 1.0f);
            const float hw = half * (1.0f - t);
            for (int x = ClampX(cx - hw); x <= ClampX(cx + hw); ++x)
                canvas_.Plot(x, y, d, Scale(c, 0.8f + 0.25f * t));
        }
    }

    void Line(float x0, float y0, float x1, float y1, float width, float d, const Color& c) {
        // One step per pixel along the longer axis. The cap keeps the cast within int's range, and
        // the added 1 keeps steps from being zero as a divisor.
        const int steps =
            static_cast<int>(std::min(std::max(std::abs(x1 - x0), std::abs(y1 - y0)), 1e7f)) + 1;
        const int thick = static_cast<int>(std::ceil(width));
        // Only the stretch of the line that crosses the canvas is walked: a trunk
        // beside the eye runs thousands of pixels past the picture's edges.
        float from = 0.0f, to = 1.0f;
        // Narrows from..to, as fractions of the line, to where one coordinate lies within lo..hi.
        // A trunk from row 170 up to row -830 on a 180 high canvas keeps 0 to 0.171. A line
        // parallel to the limits and outside them sets to to -1, and later calls can only lower
        // it, so the test below rejects it.
        const auto keep = [&from, &to](float p0, float p1, float lo, float hi) {
            const float dp = p1 - p0;
            if (std::abs(dp) < 1e-6f) {
                if (p0 < lo || p0 > hi) to = -1.0f;
                return;
            }
            float a = (lo - p0) / dp, b = (hi - p0) / dp;
            if (a > b) std::swap(a, b);
            from = std::max(from, a);
            to = std::min(to, b);
        };
        keep(y0, y1, -1.0f, static_cast<float>(canvas_.h) + 1.0f);
        // The left limit is wider by the thickness, because pixels are laid to the right of x and
        // a line just off the left edge can still reach in.
        keep(x0, x1, -static_cast<float>(thick) - 1.0f, static_cast<float>(canvas_.w) + 1.0f);
        if (to < from) return;
        // One extra step at each end absorbs rounding; the checks inside the loop drop those that
        // fall outside.
        const int first = std::max(0, static_cast<int>(std::floor(from * steps)) - 1);
        const int last = std::min(steps, static_cast<int>(std::ceil(to * steps)) + 1);
        for (int i = first; i <= last; ++i) {
            const float t = static_cast<float>(i) / static_cast<float>(steps);
            const float x = x0 + (x1 - x0) * t, y = y0 + (y1 - y0) * t;
            // Tested before the cast, which would turn -0.5 into row 0.
            if (y < 0.0f || y >= static_cast<float>(canvas_.h)) continue;
            const int left = static_cast<int>(std::clamp(x, -1e6f, 1e6f));
            // These are pixel columns, unrelated to the fractions of the same names outside. With
            // x = -3.2 and thick = 5, columns -3 to 1 are cut to 0 and 1.
            const int from = std::max(left, 0), to = std::min(left + thick - 1, canvas_.w - 1);
            for (int px = from; px <= to; ++px) canvas_.Plot(px, static_cast<int>(y), d, c);
        }
    }

    // Trees, bushes and rocks as the silhouettes a painter would give them, far
    // ones first; each is hidden where the land in front of it is nearer.
    void Props() {
        struct Item {
            PropPlacement p;
            float d;
        };
        std::vector<Item> items;
        for (const PropPlacement& p : PropScatter::Scatter(land_)) {
            if (PropMeshes::IsBlade(p.kind)) continue;
            float sx = 0.0f, sy = 0.0f, d = 0.0f;
            if (!view_.Project(p.position, sx, sy, d) || d > kFarthest) continue;
            // The test is on the prop's foot, so the 40 pixel margin keeps trees whose crown
            // reaches into the picture. There is no such test by row, since a foot below the
            // picture may carry a visible trunk.
            if (sx < -40.0f || sx > static_cast<float>(canvas_.w) + 40.0f) continue;
            items.push_back({p, d});
        }
        std::sort(items.begin(), items.end(),
                  [](const Item& a, const Item& b) { return a.d > b.d; });
        const Color up = place_.scatter.leafTint;
        for (const Item& it : items) {
            const PropPlacement& p = it.p;
            float sx = 0.0f, sy = 0.0f, d = it.d;
            view_.Project(p.position, sx, sy, d);
            const float mpp = d / view_.focal;  // metres a pixel covers there
            // At 64 m with a focal length of 256 a pixel covers 0.25 m, so a prop of scale 1 gets
            // 4 pixels a metre and an acacia's 4.8 m trunk about 19 pixels.
            const float s = p.scale / mpp;      // pixels a metre of this prop
            // One normal for the whole prop, leaning toward the sun and upward; the light and dark
            // within a crown come from Ellipse and Triangle.
            const Vector3 side = math::Normalize(sun_ + Vector3(0, 0.6f, 0));
            auto paint = [&](const Color& c) { return Fog(Lit(Times(c, p.tint), side, 0.8f), d); };
            switch (p.kind) {
                case PropKind::Acacia:
                    Line(sx, sy, sx, sy - 4.8f * s, std::max(1.0f, 0.3f * s), d,
                         paint(Color::Hex(0x6A5840)));
                    // The crown is put half a metre nearer than its trunk, because Plot keeps the
                    // first pixel at equal depth and the trunk would show through.
                    Ellipse(sx, sy - 5.2f * s, 3.4f * s, 0.7f * s + 0.5f, d - 0.5f,
                            paint(Times(Color::Hex(0x56702E), up)));
                    break;
                case PropKind::Conifer:
                    Line(sx, sy, sx, sy - 2.0f * s, std::max(1.0f, 0.3f * s), d,
                         paint(Color::Hex(0x4A3828)));
                    // The added pixels keep a distant tree visible when s is close to zero.
                    Triangle(sx, sy - 1.5f * s, 2.4f * s + 0.5f, 8.5f * s + 1.0f, d - 0.5f,
                             paint(Times(Color::Hex(0x2E4C2C), up)));
                    break;
                case PropKind::Broadleaf:
                    Line(sx, sy, sx, sy - 4.0f * s, std::max(1.0f, 0.35f * s), d,
                         paint(Color::Hex(0x4A3828)));
                    Ellipse(sx, sy - 5.4f * s, 2.6f * s + 0.5f, 2.2f * s + 0.5f, d - 0.5f,
                            paint(Times(Color::Hex(0x3F6B2B), up)));
                    break;
                case PropKind::DeadTree:
                    Line(sx, sy, sx, sy - 4.2f * s, std::max(1.0f, 0.25f * s), d,
                         paint(Color::Hex(0x8A7E70)));
                    // The limbs share the trunk's depth, so the trunk's pixels stay on top where
                    // they meet.
                    Line(sx, sy - 3.6f * s, sx + 1.6f * s, sy - 5.0f * s, 1.0f, d,
                         paint(Color::Hex(0x6A6056)));
                    Line(sx, sy - 3.4f * s, sx - 1.3f * s, sy - 4.7f * s, 1.0f, d,
                         paint(Color::Hex(0x6A6056)));
                    break;
                case PropKind::Bush:
                    Ellipse(sx, sy - 0.5f * s, 1.3f * s + 0.3f, 0.7f * s + 0.3f, d,
                            paint(Times(Color::Hex(0x46682C), up)));
                    break;
                case PropKind::Rock:
                case PropKind::Boulder: {
                    const float r = (p.kind == PropKind::Boulder ? 1.5f : 0.9f) * s;
                    // The lower edge falls a quarter of r below the foot, so the stone looks set
                    // into the ground.
                    Ellipse(sx, sy - 0.45f * r, r + 0.3f, 0.7f * r + 0.3f, d,
                            paint(Color::Hex(0x8A857C)));
                    break;
                }
                default:
                    break;
            }
        }
    }

    std::vector<uint8_t> Pixels() const {
        std::vector<uint8_t> out(static_cast<size_t>(canvas_.w) * canvas_.h * 4);
        for (int y = 0; y < canvas_.h; ++y)
            for (int x = 0; x < canvas_.w; ++x) {
                // Rows from the bottom up, as textures take them.
                const Color& c = canvas_.px[static_cast<size_t>(canvas_.h - 1 - y) * canvas_.w + x];
                uint8_t* p = &out[(static_cast<size_t>(y) * canvas_.w + x) * 4];
                // Adding 0.5 rounds to the nearest value: 0.5 becomes 128. The clamp is needed
                // because lighting and shading can push a colour above 1.
                p[0] = static_cast<uint8_t>(std::clamp(c.r, 0.0f, 1.0f) * 255.0f + 0.5f);
                p[1] = static_cast<uint8_t>(std::clamp(c.g, 0.0f, 1.0f) * 255.0f + 0.5f);
                p[2] = static_cast<uint8_t>(std::clamp(c.b, 0.0f, 1.0f) * 255.0f + 0.5f);
                p[3] = 255;
            }
        return out;
    }

    // Held by reference, so the place must outlive the painter.
    const Place& place_;
    TerrainShape land_;
    Canvas canvas_;
    View view_{};
    Vector3 sun_{0.0f, 1.0f, 0.0f};
};

}  // namespace

// Clamps for direct callers; sizes coming from For are within the limits already.
std::vector<uint8_t> PlacePicture::Render(const Place& place, int width, int height) {
    width = std::clamp(width, 8, 2048);
    height = std::clamp(height, 8, 2048);
    return Painter(place, width, height).Paint();
}

namespace {

using Size = std::pair<int, int>;

// By level and size; read and written on the main loop only.
std::map<std::tuple<int, int, int>, engine::Sprite>& PaintedSprites() {
    // A map leaves its entries in place as others are added, which lets For return a reference
    // that stays valid.
    static std::map<std::tuple<int, int, int>, engine::Sprite> sprites;
    return sprites;
}

// Must use the same limits as Render, or a texture's size would not match its pixels. It also
// makes requests for 4 and 8 pixels share one entry.
Size Clamped(int width, int height) {
    return {std::clamp(width, 8, 2048), std::clamp(height, 8, 2048)};
}

}  // namespace

void PlacePicture::Prepare(int width, int height) {
    static std::set<Size> started;
    const Size size = Clamped(width, height);
    if (!started.insert(size).second) return;
    std::vector<std::shared_ptr<const engine::Texture>> pictures;
    // The sprites are created here, on the main loop, and the worker gets only the texture
    // pointers, so it does not touch the map.
    for (int level = 0; level < Place::kCount; ++level)
        pictures.push_back(For(level, size.first, size.second).texture.texture);
    // One painter thread for the run: sizes are asked for one after another anyway. A
    // picture the renderer wants before the worker reaches it is painted there instead.
    static engine::WorkerThread painter("place pictures");
    painter.Post([pictures = std::move(pictures)](std::stop_token stop) {
        for (const auto& picture : pictures) {
            // Checked between pictures; one already begun is finished first.
            if (stop.stop_requested()) return;
            picture->Paint();
        }
    });
}

const engine::Sprite& PlacePicture::For(int level, int width, int height) {
    // The remainder of a negative number is negative in C++, hence the second step: with seven
    // places, -1 becomes 6 and 9 becomes 2.
    const int i = ((level % Place::kCount) + Place::kCount) % Place::kCount;
    std::tie(width, height) = Clamped(width, height);
    // A first request inserts an empty sprite, which the test below then fills.
    engine::Sprite& sprite = PaintedSprites()[{i, width, height}];
    if (!sprite) {
        // The painting function keeps a reference to this place, so it must last until the pixels
        // have been painted.
        const Place& place = Place::For(i);
        // Painted when first drawn (or by Prepare's worker): a run without pixels never paints it.
        auto texture = engine::Texture::Painted(
            width, height, [&place, width, height] { return Render(place, width, height); });
        texture->name = std::string("Place ") + place.name;
        texture->wrap = engine::Texture::Wrap::Clamp;
        sprite.texture = engine::TextureRef::From(texture);
        sprite.name = texture->name;
    }
    return sprite;
}

}  // namespace content
