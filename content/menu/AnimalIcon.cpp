/*
 * Paints an animal's icon from its measurements and keeps one finished sprite per name. The
 * painter visits each pixel once, works out its signed distance to every body part, and blends the
 * layers back to front: plate, mane, silhouette, coat pattern, horn, eye. Rows count upward from
 * the bottom and the animal faces right. A part that is absent gets the distance 1e3, which leaves
 * no mark and never wins a minimum.
 */
#include "content/menu/AnimalIcon.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

#include "content/menu/PixelCanvas.h"

namespace content {
namespace {

using P = PixelCanvas;

// Negative inside, zero on the edge, positive outside; both radii must be above zero. Beyond the
// long axis it reads short: with radii 10 and 5, a point 12 along x gives (1.2 - 1) * 5 = 1, not
// the true 2.
float Ellipse(float x, float y, float cx, float cy, float rx, float ry) {
    // Approximate signed distance, good enough for a one-pixel edge.
    const float k = std::hypot((x - cx) / rx, (y - cy) / ry);
    return (k - 1.0f) * std::min(rx, ry);
}

void Draw(PixelCanvas& p, const AnimalTraits& t) {
    // Metres to pixels: the ape by its height, the others by their length.
    const float len = t.bodyLength + t.headLength + t.neckLength * 0.5f;
    // The ape is made 44 pixels tall; the others get 52 pixels for the larger of length and
    // height, so a tall, short animal still fits. A length of 2 m gives 26 pixels per metre. The
    // tail is not counted.
    const float s = t.ape ? 44.0f / (t.backLegLength + t.bodyLength + t.headHeight)
                          : 52.0f / std::max(len, t.frontLegLength + t.bodyDepth);
    const float ground = 9.0f;
    for (int y = 0; y < p.height(); ++y)
        for (int x = 0; x < p.width(); ++x) {
            const float fx = x + 0.5f, fy = y + 0.5f;
            // A round plate behind every animal, so the icons read as one set.
            const float plate = std::hypot(fx - 32.0f, fy - 32.0f) - 31.0f;
            p.Blend(x, y, 0.42f, 0.47f, 0.50f, P::Cover(plate));
            float body, head, limbs;
            float bx = 32.0f, by, hx, hy;
            if (t.ape) {
                // Upright: a tall torso on short legs, long arms hanging to the ground.
                by = ground + t.backLegLength * s + t.bodyLength * s * 0.5f;
                body = Ellipse(fx, fy, bx, by, t.bodyDepth * s * 0.6f, t.bodyLength * s * 0.5f);
                hx = bx + 2.0f, hy = by + t.bodyLength * s * 0.5f + t.headHeight * s * 0.4f;
                const float legs =
                    P::RoundedBox(fx, fy, bx, ground + t.backLegLength * s * 0.5f,
                                  t.bodyDepth * s * 0.4f, t.backLegLength * s * 0.5f, 2.0f);
                // Shifting the centre up by 4 and adding 4 to the half height keeps the lower end
                // on the ground while the top rises to 8 pixels above the torso's centre.
                const float arms =
                    P::RoundedBox(fx, fy, bx + t.bodyDepth * s * 0.62f, (ground + by) * 0.5f + 4.0f,
                                  3.0f, (by - ground) * 0.5f + 4.0f, 2.5f);
                limbs = std::min(legs, arms);
            } else {
                const float legs = std::max(t.frontLegLength, t.backLegLength) * s;
                by = ground + legs + t.bodyDepth * s * 0.4f;
                // Moves the body left by half of what head and neck add on the right, so the whole
                // animal is centred on the plate.
                bx = 32.0f - (t.headLength + t.neckLength * 0.5f) * s * 0.5f;
                const float rx = t.bodyLength * s * 0.5f, ry = t.bodyDepth * s * 0.62f;
                body = Ellipse(fx, fy, bx, by, rx, ry);
                hx = bx + rx + t.neckLength * s * 0.5f + t.headLength * s * 0.4f;
                hy = by + ry * 0.6f;
                limbs = 1e3f;
                for (float at : {-0.78f, -0.58f, 0.58f, 0.78f}) {
                    const float lx = bx + rx * at;
                    const float h = (at > 0 ? t.frontLegLength : t.backLegLength) * s;
                    // The extra pixel of half height pushes the leg up into the belly, whose edge
                    // curves away at the outer legs.
                    limbs = std::min(limbs, P::RoundedBox(fx, fy, lx, ground + h * 0.5f, 1.7f,
                                                          h * 0.5f + 1.0f, 1.5f));
                }
                // The test also guards the division by reach below. Along runs from 0 at the rump
                // to 1 at the tip, so a reach of 10 ends 10 pixels left and 8 down.
                if (t.tailLength > 0.0f) {
                    // A straight tail drooping behind the rump.
                    const float tx = bx - rx, ty = by + ry * 0.3f;
                    const float reach = t.tailLength * s * 0.7f;
                    const float along = std::clamp((tx - fx) / reach, 0.0f, 1.0f);
                    const float cy = ty - along * reach * 0.8f;
                    const float tail = std::hypot(fx - (tx - along * reach), fy - cy) - 1.3f;
                    limbs = std::min(limbs, tail);
                }
            }
            head = Ellipse(fx, fy, hx, hy, t.headLength * s * 0.55f, t.headHeight * s * 0.55f);
            const float neck = t.ape ? 1e3f
                                     : P::RoundedBox(fx, fy, (bx + hx) * 0.5f + 3.0f, hy - 1.0f,
                                                     (hx - bx) * 0.25f, t.neckThickness * s, 2.0f);
            // Painted before the silhouette, so only the part that sticks out around the head and
            // neck remains visible.
            if (t.mane) {
                const float mane = Ellipse(fx, fy, hx - 2.0f, hy - 1.0f, t.headLength * s * 0.9f,
                                           t.headHeight * s * 0.95f);
                p.Blend(x, y, t.accent, P::Cover(mane));
            }
            const float shape = std::min({body, head, limbs, neck});
            p.Blend(x, y, t.coat, P::Cover(shape));
            if (P::Cover(body) > 0.0f) {
                // Each stripe takes 2.2 of every 7 pixels and leans: 5 pixels up moves it 2 to the
                // left.
                if (t.pattern == CoatPattern::Stripes && std::fmod(fx + 0.4f * fy, 7.0f) < 2.2f)
                    p.Blend(x, y, t.dark, P::Cover(body) * 0.9f);
                if (t.pattern == CoatPattern::Spots &&
                    std::hypot(std::fmod(fx, 7.0f) - 3.5f, std::fmod(fy, 6.0f) - 3.0f) < 1.4f)
                    p.Blend(x, y, t.dark, P::Cover(body) * 0.9f);
            }
            if (t.horns) {
                // One horn up from the snout.
                const float nx = hx + t.headLength * s * 0.45f, ny = hy + 1.0f;
                const float up = fy - ny;
                // The half width shrinks from 2.5 at the base to 0.25 at the tip as the middle
                // leans back, so the rear edge stays upright and only the front edge slopes.
                const float horn = (up >= 0.0f && up <= 9.0f)
                                       ? std::abs(fx - (nx - up * 0.25f)) - (2.5f - up * 0.25f)
                                       : 1e3f;
                p.Blend(x, y, t.accent, P::Cover(horn));
            }
            // The eye.
            const float eye = std::hypot(fx - (hx + 1.5f), fy - (hy + 1.5f)) - 1.2f;
            p.Blend(x, y, t.dark, P::Cover(eye));
        }
}

}  // namespace

const engine::Sprite& AnimalIcon::Of(const AnimalTraits& traits) {
    // Keyed by name alone: traits that share a name share the first one's picture. Map entries do
    // not move when others are added, so returned references stay good.
    static std::map<std::string, engine::Sprite> icons;
    auto it = icons.find(traits.name);
    if (it == icons.end())
        it = icons
                 .emplace(traits.name,
                          PixelCanvas::Painted(AnimalIcon::kSize, AnimalIcon::kSize, traits.name,
                                               [traits](PixelCanvas& p) { Draw(p, traits); }))
                 .first;
    return it->second;
}

}  // namespace content
