/*
 * Builds the skeleton, meshes, hit shapes and measurements of an animal from its traits, for a
 * four-legged body or an ape. Both builders first solve the trunk's lean and height so that the
 * feet come down to y = 0, then add bones from the trunk outward, each parent before its children.
 * The stored indices (body, neck, limbs and so on) tie the steps together, so a step that hangs
 * something on a bone must run after the one that adds it. Each bone's mesh is put together from
 * simple shapes whose vertex colours carry the coat. The trunk's hit shapes go in last, and the
 * finished rig is handed out as const because living animals and corpses share it.
 */
#include "content/animals/AnimalRig.h"

#include <algorithm>
#include <cmath>

#include "engine/render/tools/MeshBuilder.h"

namespace content {
namespace {

using engine::Color;
using engine::Matrix4;
using engine::MeshBuilder;
using engine::MeshPtr;
using engine::Quaternion;
using engine::Vector3;
namespace math = engine::math;

// A negative angle lifts whatever points along +z, and a positive one lowers it. So TurnX(-pitch)
// raises the shoulders, and TurnX(90) lays a shape built along y down along z.
Quaternion TurnX(float degrees) {
    return math::AngleAxis(degrees, math::kRight);
}

// The scale acts first, in the shape's own axes, then the turn, then the move. With TurnX(90) the
// scale's y therefore becomes length along the bone's z, and its z becomes height.
Matrix4 PartAt(const Vector3& p, const Quaternion& r = math::kIdentity,
               const Vector3& s = Vector3(1.0f)) {
    return math::TRS(p, r, s);
}

// How a part's coat is coloured. The pattern is laid out in the part's own
// coordinates (before it is placed), so stripes run around a leg or a torso
// whatever the bone's pose.
struct Paint {
    // With Plain the scale and the dark colour are not read; the belly shade works with any
    // pattern.
    CoatPattern pattern = CoatPattern::Plain;
    float scale = 1.0f;  // stripes per unit along the part's y, or spot frequency
    Color dark;
    bool bellyShade = false;  // underside lightens to the belly colour
    Color belly;
};

// Rounds down rather than toward zero, so the bands run on evenly through negative coordinates:
// -0.2 gives 0.8, not -0.2.
float Fract(float v) {
    return v - std::floor(v);
}

// Paints the shape's own vertex colours in place and then merges it into the builder, so pass a
// mesh made for this one call: painted twice, it would darken twice. The shape needs a normal and
// a colour for each position.
void AddPart(MeshBuilder& out, MeshPtr shape, const Matrix4& m, const Paint& paint = {}) {
    // The inverse transpose keeps normals square to the surface when the scale differs per axis,
    // as it does for the ellipsoids. It needs a scale that is not zero on any axis.
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(m)));
    for (size_t i = 0; i < shape->positions.size(); ++i) {
        const Vector3& p = shape->positions[i];
        Color& c = shape->colors[i];
        if (paint.bellyShade) {
            const Vector3 n = math::Normalize(normalMatrix * shape->normals[i]);
            // The underside is judged in the bone's space, after placing, unlike the pattern. A
            // normal with y = -0.1 or higher keeps the coat colour, -0.4125 is halfway, and from
            // -0.725 down it is all belly colour.
            c = Color::Lerp(c, paint.belly, std::clamp((-n.y - 0.1f) * 1.6f, 0.0f, 1.0f));
        }
        if (paint.pattern == CoatPattern::Stripes) {
            // Wavy bands, thinning toward the belly like a big cat's.
            const float band = Fract(p.y * paint.scale + 0.12f * std::sin(p.x * 9.0f + p.z * 6.0f));
            // The dark share of each band is 0.26. On a unit sphere, whose y runs from -1 to 1, a
            // scale of 7 makes 14 bands however far the sphere is later stretched; on a capsule
            // the scale counts bands per unit of real length.
            if (band < 0.26f) c = Color::Lerp(c, paint.dark, 0.9f);
        } else if (paint.pattern == CoatPattern::Spots) {
            const float k = paint.scale;
            // The product of three sines peaks in separate blobs, and the threshold keeps only
            // their cores. Differing factors and offsets per axis stop the spots from lining up in
            // a regular grid.
            const float s = std::sin(p.x * k + 1.3f) * std::sin(p.y * k * 1.1f + 0.7f) *
                            std::sin(p.z * k * 0.9f + 2.1f);
            if (s > 0.35f) c = Color::Lerp(c, paint.dark, 0.75f);
        }
    }
    out.AddMesh(*shape, {.transform = m});
}

// A unit sphere, so the scale given to PartAt is the ellipsoid's half-axes, not its full size.
MeshPtr Ellipsoid(const Color& c, int segments = 14, int rings = 12) {
    return MeshBuilder::Sphere(1.0f, segments, rings, c);
}

// Legs: the upper part hangs from the hip or shoulder, the lower part from the
// knee; both extend down their bone's -y.
struct LegSize {
    // Bone lengths from hip to knee and from knee to foot; together they must equal the leg's
    // length, or the feet miss the ground the hip height was solved for.
    float upper, lower, radius;
};

// The capsule is 1.2 radii longer than the bone, so it reaches into the trunk and past the knee
// and the joints stay covered as they bend. With upper 0.4 and radius 0.1 it is 0.52 long.
MeshPtr UpperLegMesh(const LegSize& s, bool front, const Color& coat, const Paint& paint) {
    MeshBuilder b;
    AddPart(b, MeshBuilder::Capsule(s.radius, s.upper + 2.0f * s.radius * 0.6f, coat),
            PartAt({0, -s.upper * 0.5f, 0}), paint);
    // Shoulder blade or haunch muscle where the leg meets the body.
    const float bulk = front ? 1.5f : 1.9f;
    // A front leg's muscle is centred on the bone; a hind leg's is thicker and set back by 0.3 of
    // the radius. For radius 0.1 the half-depths are 0.15 and 0.19.
    AddPart(b, Ellipsoid(coat, 10, 8),
            PartAt({0, -s.upper * 0.2f, front ? 0.0f : -s.radius * 0.3f}, math::kIdentity,
                   {s.radius * bulk * 0.9f, s.upper * 0.45f, s.radius * bulk}),
            paint);
    return b.Build("upperLeg");
}

// The coat's paint every part of a four-legged animal starts from.
Paint CoatPaint(const AnimalTraits& s) {
    // The scale is left at 0 for the caller to set before painting. Left so, Spots would darken
    // every vertex, since the three sines then give a constant of about 0.54, above the threshold
    // of 0.35.
    return Paint{s.pattern, 0.0f, s.dark, true, s.belly};
}

MeshPtr LowerLegMesh(const LegSize& s, const Color& coat, const Color& paw, const Paint& paint) {
    MeshBuilder b;
    const float r = s.radius * 0.72f;
    AddPart(b, MeshBuilder::Capsule(r, s.lower, coat), PartAt({0, -s.lower * 0.5f, 0}), paint);
    // The paw gets no paint, so it keeps its flat colour. Its centre lies 0.045 above the bone's
    // end and its half-height is 0.055, so the sole dips 0.01 below the foot point.
    AddPart(
        b, Ellipsoid(paw, 8, 6),
        PartAt({0, -s.lower + 0.045f, r * 0.5f}, math::kIdentity, {r * 1.35f, 0.055f, r * 1.9f}));
    return b.Build("lowerLeg");
}

}  // namespace

// Returns the new bone's index. The parent must already be in the list, since the skeleton is
// later built in one pass that looks parents up by index. Hold the index and not a reference,
// because the next Add may move the vector's storage. Mesh and mass start empty and are filled in
// by the caller.
int AnimalRig::Add(std::string name, int parent, const Vector3& position,
                   const Quaternion& rotation) {
    bones.push_back({std::move(name), parent, position, rotation, nullptr, 0.0f});
    return static_cast<int>(bones.size()) - 1;
}

// Gives the first bone of that name, or -1 when there is none, so check the result before indexing
// with it.
int AnimalRig::Find(std::string_view name) const {
    for (size_t i = 0; i < bones.size(); ++i)
        if (bones[i].name == name) return static_cast<int>(i);
    return -1;
}

// Climbs from the bone to the root, putting each parent's transform in front, so the product reads
// root first. An index of -1 gives the identity, which is the Model object itself.
Matrix4 AnimalRig::ModelSpaceRest(int bone) const {
    Matrix4 m(1.0f);
    for (int b = bone; b >= 0; b = bones[static_cast<size_t>(b)].parent)
        m = math::TRS(bones[static_cast<size_t>(b)].position,
                      bones[static_cast<size_t>(b)].rotation, Vector3(1.0f)) *
            m;
    return m;
}

std::shared_ptr<const AnimalRig> AnimalRig::Quadruped(const AnimalTraits& s) {
    auto rig = std::make_shared<AnimalRig>();
    AnimalRig& r = *rig;
    const float L = s.bodyLength, W = s.bodyWidth, D = s.bodyDepth;

    // The back slopes when the front and back legs differ (a hyena's high
    // shoulders): pitch the torso so both pairs of legs reach the ground.
    const float zf = L * 0.36f, zb = -L * 0.36f, y0 = -D * 0.15f;
    // The slope that makes up the difference in leg length over the distance between the leg
    // pairs. With bodyLength 1, front legs 0.9 and back legs 0.72 it is 0.18 / 0.72 = 0.25, a
    // pitch of about 14.5 degrees. The clamp stops at about 36.9 degrees; beyond it only the front
    // feet still come out at ground level.
    const float sinP = std::clamp((s.frontLegLength - s.backLegLength) / (zf - zb), -0.6f, 0.6f);
    const float pitch = std::asin(sinP) * math::kRad2Deg;
    const float cosP = std::cos(pitch * math::kDeg2Rad);
    // The bracket is how far the front leg's joint lies above the trunk's centre once pitched.
    // Taking it off the leg length puts that joint exactly one front leg above the ground.
    const float hip = s.frontLegLength - (y0 * cosP + zf * sinP);
    r.bodyPitch = pitch;
    r.frontLegLength = s.frontLegLength;
    r.backLegLength = s.backLegLength;

    r.AddQuadrupedTorso(s, hip, pitch);
    r.AddQuadrupedLegs(s, pitch, y0, zf, zb);
    r.AddNeckAndHead(s, pitch);
    // Without a tail both tail indices stay -1, so code that uses them has to test for that.
    if (s.tailLength > 0.0f) r.AddTail(s);

    // A capsule is round across, so the smaller of width and depth sets its radius. Needs the body
    // index, which the torso step has set.
    r.AddTrunkHits(std::min(W, D) * 0.5f, L);
    r.length = L + s.neckLength * std::cos(s.neckRaise * math::kDeg2Rad) + s.headLength;
    r.width = W;
    r.height = hip + D * 0.2f + s.neckLength * std::sin((s.neckRaise + pitch) * math::kDeg2Rad) +
               s.headHeight * 0.5f;
    return rig;
}

void AnimalRig::AddTrunkHits(float radius, float length) {
    // The heart and lungs fill the front of the trunk (its +z); behind them the
    // hindquarters, where a shot only grazes. Two capsules whose round ends share one
    // centre where they part: together exactly the trunk's one capsule, so no shot
    // slips between them and the animal is as large as it ever was.
    corpseTrunk = {body, HitShape::Capsule, {0, 0, 0}, {radius, length, 0}, 2, HitZone::Vitals};
    // Worked through with length 2 and radius 0.4: half is 1, the parting centre is max(-0.4,
    // -0.5) = -0.4, the vitals run from -0.8 to 1 and the rump from -1 to 0. The last 0.2 at the
    // tail end is rump alone.
    const float half = length * 0.5f;
    // Where they part: 0.3 of the trunk from the tail, and at least a quarter radius
    // of rump beyond the vitals' round end, so that a shot from behind meets the rump.
    const float part =
        std::min(std::max(-half + length * 0.3f, -half + radius * 1.25f), half - radius);
    // Each capsule reaches one radius past the parting centre, so the two overlap there by a full
    // diameter.
    const float front = half - (part - radius), back = (part + radius) + half;
    hits.push_back({body,
                    HitShape::Capsule,
                    {0, 0, half - front * 0.5f},
                    {radius, std::max(front, radius * 2.0f), 0},
                    2,
                    HitZone::Vitals});
    // A capsule cannot be shorter than its own diameter. The lower bound on the height comes into
    // play for a trunk shorter than twice its radius.
    hits.push_back({body,
                    HitShape::Capsule,
                    {0, 0, -half + back * 0.5f},
                    {radius, std::max(back, radius * 2.0f), 0},
                    2,
                    HitZone::Rump});
}

void AnimalRig::AddQuadrupedTorso(const AnimalTraits& s, float hip, float pitch) {
    const float L = s.bodyLength, W = s.bodyWidth, D = s.bodyDepth;
    // The root bone, with parent -1. It has to come first: until it is added, body is -1 and legs
    // or neck would hang from the Model object instead.
    body = Add(std::string(BoneNames::Body), -1, {0, hip, 0}, TurnX(-pitch));
    {
        MeshBuilder b;
        Paint torso = CoatPaint(s);
        torso.scale = 7.0f;  // stripe bands per unit of the unit sphere's length
        if (s.pattern == CoatPattern::Spots) torso.scale = 9.0f;
        // Ellipsoid along z: the sphere's poles turned from y to z.
        AddPart(b, Ellipsoid(s.coat, 16, 18),
                PartAt({0, 0, 0}, TurnX(90), {W * 0.5f, L * 0.5f, D * 0.5f}), torso);
        // Chest and haunches give the torso a waist.
        AddPart(b, Ellipsoid(s.coat, 12, 10),
                PartAt({0, D * 0.05f, L * 0.28f}, TurnX(90), {W * 0.52f, L * 0.26f, D * 0.56f}),
                torso);
        AddPart(b, Ellipsoid(s.coat, 12, 10),
                PartAt({0, D * 0.02f, -L * 0.3f}, TurnX(90), {W * 0.5f, L * 0.24f, D * 0.5f}),
                torso);
        bones[static_cast<size_t>(body)].mesh = b.Build(s.name + ".body");
        // A share, not a weight: the corpse multiplies it by the animal's total, so 0.5 of 600
        // gives a trunk of 300. A quadruped's shares add up to 0.98.
        bones[static_cast<size_t>(body)].mass = 0.5f;
    }
}

// Legs: front left, front right, back left, back right, hung from the pitched torso.
void AnimalRig::AddQuadrupedLegs(const AnimalTraits& s, float pitch, float y0, float zf, float zb) {
    const float W = s.bodyWidth;
    // The order must match the tests in the loop, front for i below 2 and left for even i, and the
    // order that limbs promises.
    const char* names[4][2] = {{"upperLeg_FL", "lowerLeg_FL"},
                               {"upperLeg_FR", "lowerLeg_FR"},
                               {"upperLeg_BL", "lowerLeg_BL"},
                               {"upperLeg_BR", "lowerLeg_BR"}};
    for (int i = 0; i < 4; ++i) {
        const bool front = i < 2, left = (i % 2) == 0;
        const float len = front ? s.frontLegLength : s.backLegLength;
        const LegSize size{len * 0.5f, len * 0.5f, s.legThickness};
        // Left is -x. The leg sits mostly inside the trunk's width and stands out by 0.2 of its
        // thickness: with width 0.5 and thickness 0.08 it is centred at 0.186 and ends at 0.266,
        // against the trunk's 0.25.
        const float x = (left ? -1.0f : 1.0f) * (W * 0.5f - s.legThickness * 0.8f);
        // Undoes the trunk's pitch, so the leg hangs straight down at rest and its full length
        // counts toward the ground.
        const int upper = Add(names[i][0], body, {x, y0, front ? zf : zb}, TurnX(pitch));
        const int lower = Add(names[i][1], upper, {0, -size.upper, 0}, math::kIdentity);
        Paint legPaint = CoatPaint(s);
        // Belly shading follows normals that point down, which on a leg would only tint the
        // rounded ends and the underside of the muscle.
        legPaint.bellyShade = false;
        legPaint.scale = s.pattern == CoatPattern::Stripes ? 9.0f : 22.0f;
        bones[static_cast<size_t>(upper)].mesh = UpperLegMesh(size, front, s.coat, legPaint);
        bones[static_cast<size_t>(lower)].mesh = LowerLegMesh(size, s.coat, s.dark, legPaint);
        bones[static_cast<size_t>(upper)].mass = 0.05f;
        bones[static_cast<size_t>(lower)].mass = 0.03f;
        limbs[static_cast<size_t>(i)] = {upper, lower, front, left};
        // Wider than the drawn leg and one thickness longer at each end, so it overlaps the trunk
        // and the lower leg's capsule and leaves no gap at the knee. With upper 0.4 and thickness
        // 0.1 it has radius 0.13 and height 0.6.
        hits.push_back({upper,
                        HitShape::Capsule,
                        {0, -size.upper * 0.5f, 0},
                        {s.legThickness * 1.3f, size.upper + s.legThickness * 2.0f, 0},
                        1,
                        HitZone::Leg});
        hits.push_back({lower,
                        HitShape::Capsule,
                        {0, -size.lower * 0.5f, 0},
                        {s.legThickness, size.lower, 0},
                        1,
                        HitZone::Leg});
    }
}

// Needs the body bone, and adds the neck before the head that hangs from its far end.
void AnimalRig::AddNeckAndHead(const AnimalTraits& s, float pitch) {
    const float L = s.bodyLength, D = s.bodyDepth;
    // Neck and head: the neck rises from the chest; the head is turned back level.
    neck = Add(std::string(BoneNames::Neck), body, {0, D * 0.2f, L * 0.4f}, TurnX(-s.neckRaise));
    {
        MeshBuilder b;
        const float nT = s.neckThickness;
        Paint neckPaint = CoatPaint(s);
        neckPaint.scale = s.pattern == CoatPattern::Stripes ? 8.0f : 20.0f;
        // The two extra radii are the round ends, so the straight part spans exactly the neck's
        // length and the caps reach into chest and skull.
        AddPart(b, MeshBuilder::Capsule(nT, s.neckLength + 2.0f * nT, s.coat),
                PartAt({0, 0, s.neckLength * 0.5f}, TurnX(90)), neckPaint);
        // No paint is passed, so the mane keeps its accent colour even on a striped or spotted
        // coat.
        if (s.mane)
            AddPart(b, Ellipsoid(s.accent, 12, 10),
                    PartAt({0, nT * 0.4f, s.neckLength * 0.55f}, TurnX(90),
                           {nT * 2.0f, s.neckLength * 0.85f, nT * 2.1f}));
        bones[static_cast<size_t>(neck)].mesh = b.Build(s.name + ".neck");
        bones[static_cast<size_t>(neck)].mass = 0.08f;
        hits.push_back({neck,
                        HitShape::Capsule,
                        {0, 0, s.neckLength * 0.5f},
                        {nT * 1.2f, s.neckLength + 2.0f * nT, 0},
                        2,
                        HitZone::Neck});
    }
    // The turn cancels both the trunk's pitch and the neck's raise. With pitch 10 and raise 30 the
    // chain is -10 - 30 + 40 = 0, so the head looks level.
    head =
        Add(std::string(BoneNames::Head), neck, {0, 0, s.neckLength}, TurnX(s.neckRaise + pitch));
    {
        MeshBuilder b;
        const float hL = s.headLength, hW = s.headWidth, hH = s.headHeight, sn = s.snoutLength;
        Paint headPaint = CoatPaint(s);
        headPaint.scale = s.pattern == CoatPattern::Stripes ? 3.2f : 9.0f;
        AddPart(b, Ellipsoid(s.coat, 12, 10),
                PartAt({0, 0, hL * 0.25f}, TurnX(90), {hW * 0.5f, hL * 0.5f, hH * 0.5f}),
                headPaint);
        // Muzzle and nose.
        AddPart(b, MeshBuilder::Box({hW * 0.56f, hH * 0.5f, sn}, s.coat),
                PartAt({0, -hH * 0.14f, hL * 0.6f + sn * 0.3f}), headPaint);
        // Centred on the muzzle's front face: the muzzle is sn long around hL * 0.6 + sn * 0.3, so
        // it ends at hL * 0.6 + sn * 0.8.
        AddPart(b, MeshBuilder::Box({hW * 0.3f, hH * 0.16f, 0.04f}, s.dark),
                PartAt({0, -hH * 0.02f, hL * 0.6f + sn * 0.8f}));
        AddPart(b, MeshBuilder::Box({hW * 0.5f, hH * 0.14f, sn * 0.9f}, s.belly),
                PartAt({0, -hH * 0.4f, hL * 0.55f + sn * 0.25f}));  // lower jaw
        // The side flips x and also the ears' roll, so the pair is mirrored and both ears lean
        // outward.
        for (float side : {-1.0f, 1.0f}) {
            AddPart(b, MeshBuilder::Sphere(hW * 0.09f, 6, 4, s.dark),
                    PartAt({side * hW * 0.3f, hH * 0.16f, hL * 0.58f}));
            AddPart(b, MeshBuilder::Cone(s.earSize, s.earSize * 1.5f, 6, s.coat),
                    PartAt({side * hW * 0.34f, hH * 0.5f, hL * 0.05f},
                           math::Euler(-10, 0, -side * 18)));
        }
        if (s.mane) {
            AddPart(b, Ellipsoid(s.accent, 14, 10),
                    PartAt({0, hH * 0.05f, -hL * 0.05f}, math::kIdentity,
                           {hW * 1.05f, hH * 1.15f, hL * 0.55f}));
        }
        if (s.horns) {
            AddPart(b, MeshBuilder::Cone(hW * 0.16f, hH * 1.05f, 8, s.accent),
                    PartAt({0, hH * 0.35f, hL * 0.6f + sn * 0.55f}, TurnX(-62)));
            AddPart(b, MeshBuilder::Cone(hW * 0.12f, hH * 0.55f, 8, s.accent),
                    PartAt({0, hH * 0.42f, hL * 0.4f}, TurnX(-70)));
        }
        bones[static_cast<size_t>(head)].mesh = b.Build(s.name + ".head");
        bones[static_cast<size_t>(head)].mass = 0.08f;
        // A mane enlarges the target, though not to its full drawn size. With head width and
        // height 0.3 the radius is 0.225 instead of 0.18, while the mane is drawn with a
        // half-width of 0.315.
        const float radius = std::max(hW, hH) * (s.mane ? 0.75f : 0.6f);
        hits.push_back(
            {head, HitShape::Sphere, {0, 0, hL * 0.3f}, {radius, 0, 0}, 1, HitZone::Head});
    }
}

// Tail: two segments so it can curl and sway.
void AnimalRig::AddTail(const AnimalTraits& s) {
    const float L = s.bodyLength, D = s.bodyDepth;
    const float half = s.tailLength * 0.5f, t = s.tailThickness;
    Paint tailPaint = CoatPaint(s);
    tailPaint.bellyShade = false;
    tailPaint.scale = s.pattern == CoatPattern::Stripes ? 8.0f : 20.0f;
    tail = Add(std::string(BoneNames::Tail), body, {0, D * 0.22f, -L * 0.47f}, TurnX(-s.tailDroop));
    // Bends back up by 0.45 of the droop, so the tail curls: with a droop of 60 degrees the first
    // half hangs 60 below the trunk's line and the tip only 33.
    tailTip = Add(std::string(BoneNames::TailTip), tail, {0, 0, -half}, TurnX(s.tailDroop * 0.45f));
    MeshBuilder b;
    AddPart(b, MeshBuilder::Capsule(t, half + 2.0f * t, s.coat),
            PartAt({0, 0, -half * 0.5f}, TurnX(-90)), tailPaint);
    bones[static_cast<size_t>(tail)].mesh = b.Build(s.name + ".tail");
    AddPart(b, MeshBuilder::Capsule(t * 0.8f, half + 1.6f * t, s.coat),
            PartAt({0, 0, -half * 0.5f}, TurnX(-90)), tailPaint);
    if (s.tailTuft)
        AddPart(b, Ellipsoid(s.dark, 8, 6),
                PartAt({0, 0, -half}, math::kIdentity, {t * 2.2f, t * 2.2f, t * 3.5f}));
    // Neither tail bone gets a mass or a hit shape, so bullets have nothing to strike there, and
    // in a corpse the tail has no rigid body or joint of its own.
    bones[static_cast<size_t>(tailTip)].mesh = b.Build(s.name + ".tail_tip");
}

// Works from the hind legs up: lean and leg length are given and the arm length follows from them.
// The traits' frontLegLength is not read here, so take an ape's arm length from the rig.
std::shared_ptr<const AnimalRig> AnimalRig::Ape(const AnimalTraits& s) {
    auto rig = std::make_shared<AnimalRig>();
    AnimalRig& r = *rig;
    const float L = s.bodyLength, W = s.bodyWidth, D = s.bodyDepth;
    const Paint fur{CoatPattern::Plain, 0.0f, s.dark, false, s.belly};

    // The torso leans forward over long arms; the arms are as long as the short
    // legs need for both to reach the ground at this lean.
    const float pitch = 58.0f;
    const float sinP = std::sin(pitch * math::kDeg2Rad), cosP = std::cos(pitch * math::kDeg2Rad);
    const float zf = L * 0.4f, zb = -L * 0.4f, yf = D * 0.1f, yb = -D * 0.1f;
    const float legs = s.backLegLength;
    // Puts the hind legs' joint exactly one leg length above the ground. With bodyLength 1,
    // bodyDepth 0.5 and legs 0.6, the trunk's centre comes to about 0.966.
    const float hip = legs - (yb * cosP + zb * sinP);
    // The height of the shoulder joint above the ground, which is what the arms must span: about
    // 1.331 with the same numbers.
    const float arms = hip + yf * cosP + zf * sinP;
    r.bodyPitch = pitch;
    r.frontLegLength = arms;
    r.backLegLength = legs;

    r.body = r.Add(std::string(BoneNames::Body), -1, {0, hip, 0}, TurnX(-pitch));
    {
        MeshBuilder b;
        AddPart(b, Ellipsoid(s.coat, 16, 14),
                PartAt({0, 0, 0}, TurnX(90), {W * 0.45f, L * 0.52f, D * 0.5f}));
        // Heavy shoulders and chest.
        AddPart(b, Ellipsoid(s.coat, 14, 10),
                PartAt({0, D * 0.05f, L * 0.3f}, TurnX(90), {W * 0.58f, L * 0.28f, D * 0.58f}));
        // The grey saddle across the lower back.
        AddPart(b, Ellipsoid(s.accent, 12, 8),
                PartAt({0, D * 0.28f, -L * 0.12f}, TurnX(90), {W * 0.4f, L * 0.3f, D * 0.24f}));
        AddPart(b, Ellipsoid(s.belly, 10, 8),
                PartAt({0, -D * 0.3f, L * 0.12f}, TurnX(90), {W * 0.3f, L * 0.28f, D * 0.2f}));
        r.bones[static_cast<size_t>(r.body)].mesh = b.Build(s.name + ".body");
        r.bones[static_cast<size_t>(r.body)].mass = 0.5f;
    }

    const char* names[4][2] = {{"upperArm_L", "lowerArm_L"},
                               {"upperArm_R", "lowerArm_R"},
                               {"upperLeg_L", "lowerLeg_L"},
                               {"upperLeg_R", "lowerLeg_R"}};
    for (int i = 0; i < 4; ++i) {
        const bool front = i < 2, left = (i % 2) == 0;
        const float len = front ? arms : legs;
        const float radius = front ? s.legThickness : s.legThickness * 1.15f;
        // Arms bend at the middle, legs a little above it at 0.45 of their length; in both cases
        // the two parts add up to the whole limb.
        const LegSize size{len * (front ? 0.5f : 0.45f), len * (front ? 0.5f : 0.55f), radius};
        const float x = (left ? -1.0f : 1.0f) * (front ? W * 0.56f : W * 0.3f);
        const int upper =
            r.Add(names[i][0], r.body, {x, front ? yf : yb, front ? zf : zb}, TurnX(pitch));
        const int lower = r.Add(names[i][1], upper, {0, -size.upper, 0}, math::kIdentity);
        // Passing true for the hind legs as well gives them the centred, slimmer muscle rather
        // than a haunch set back.
        r.bones[static_cast<size_t>(upper)].mesh = UpperLegMesh(size, true, s.coat, fur);
        {
            MeshBuilder b;
            const float rr = radius * (front ? 0.9f : 0.8f);
            AddPart(b, MeshBuilder::Capsule(rr, size.lower, s.coat),
                    PartAt({0, -size.lower * 0.5f, 0}));
            // Knuckles for the arms, broad feet for the legs.
            AddPart(b, Ellipsoid(s.dark, 8, 6),
                    PartAt({0, -size.lower + 0.06f, front ? rr * 0.3f : rr * 0.9f}, math::kIdentity,
                           front ? Vector3(rr * 1.4f, 0.07f, rr * 1.3f)
                                 : Vector3(rr * 1.3f, 0.06f, rr * 2.4f)));
            r.bones[static_cast<size_t>(lower)].mesh = b.Build(s.name + "." + names[i][1]);
        }
        r.bones[static_cast<size_t>(upper)].mass = 0.06f;
        r.bones[static_cast<size_t>(lower)].mass = 0.04f;
        r.limbs[static_cast<size_t>(i)] = {upper, lower, front, left};
        // Arms count as Leg too, so a shot there takes the same damage factor as one in a hind
        // leg.
        r.hits.push_back({upper,
                          HitShape::Capsule,
                          {0, -size.upper * 0.5f, 0},
                          {radius * 1.3f, size.upper + radius * 2.0f, 0},
                          1,
                          HitZone::Leg});
        r.hits.push_back({lower,
                          HitShape::Capsule,
                          {0, -size.lower * 0.5f, 0},
                          {radius, size.lower, 0},
                          1,
                          HitZone::Leg});
    }

    // A short neck; the head sits low between the shoulders, looking ahead.
    r.neck =
        r.Add(std::string(BoneNames::Neck), r.body, {0, D * 0.15f, L * 0.5f}, TurnX(-s.neckRaise));
    {
        MeshBuilder b;
        AddPart(
            b, MeshBuilder::Capsule(s.neckThickness, s.neckLength + 2.0f * s.neckThickness, s.coat),
            PartAt({0, 0, s.neckLength * 0.5f}, TurnX(90)));
        r.bones[static_cast<size_t>(r.neck)].mesh = b.Build(s.name + ".neck");
        // The ape's neck has a mass but no hit shape, so the corpse gives it no rigid body and
        // joins the head straight to the trunk.
        r.bones[static_cast<size_t>(r.neck)].mass = 0.05f;
    }
    r.head = r.Add(std::string(BoneNames::Head), r.neck, {0, 0, s.neckLength},
                   TurnX(s.neckRaise + pitch));
    {
        MeshBuilder b;
        const float hL = s.headLength, hW = s.headWidth, hH = s.headHeight;
        const Color face = s.dark;
        AddPart(b, Ellipsoid(s.coat, 12, 10),
                PartAt({0, hH * 0.1f, 0}, math::kIdentity, {hW * 0.5f, hH * 0.55f, hL * 0.5f}));
        // Crest on the crown, brow ridge, flat dark face and muzzle.
        AddPart(b, MeshBuilder::Cone(hW * 0.3f, hH * 0.5f, 8, s.coat),
                PartAt({0, hH * 0.62f, -hL * 0.1f}, TurnX(-15)));
        AddPart(b, MeshBuilder::Box({hW * 0.9f, hH * 0.14f, hL * 0.2f}, face),
                PartAt({0, hH * 0.22f, hL * 0.4f}));
        AddPart(b, Ellipsoid(face, 10, 8),
                PartAt({0, -hH * 0.12f, hL * 0.38f}, math::kIdentity,
                       {hW * 0.4f, hH * 0.34f, hL * 0.22f}));
        for (float side : {-1.0f, 1.0f}) {
            AddPart(b, MeshBuilder::Sphere(hW * 0.07f, 6, 4, Color::Hex(0x1A120C)),
                    PartAt({side * hW * 0.2f, hH * 0.1f, hL * 0.47f}));
            AddPart(b, MeshBuilder::Sphere(s.earSize, 6, 4, face),
                    PartAt({side * hW * 0.5f, hH * 0.1f, 0}));
        }
        r.bones[static_cast<size_t>(r.head)].mesh = b.Build(s.name + ".head");
        r.bones[static_cast<size_t>(r.head)].mass = 0.07f;
        // Raised by the same tenth of the head's height as the skull's ellipsoid, so the sphere
        // stays centred on what is drawn.
        r.hits.push_back({r.head,
                          HitShape::Sphere,
                          {0, hH * 0.1f, 0},
                          {std::max(hW, hH) * 0.6f, 0, 0},
                          1,
                          HitZone::Head});
    }

    // Slightly longer than bodyLength and a little thicker than half the smaller cross measure, as
    // the ape's trunk meshes also reach past their nominal size. Needs r.body to be set.
    r.AddTrunkHits(std::min(W, D) * 0.55f, L * 1.05f);
    // At this lean only the cosine of the trunk's length counts along the ground: bodyLength 1
    // covers about 0.53, and the width term adds to that.
    r.length = L * cosP + W * 0.6f;
    // The arms are centred 0.56 of the width to either side, 1.12 across, so the ape measures
    // wider than its trunk.
    r.width = W * 1.2f;
    r.height = hip + (L * 0.5f) * sinP + s.headHeight * 0.8f;
    return rig;
}

}  // namespace content
