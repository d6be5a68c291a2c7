#include "content/weapon/RifleModel.h"

#include <memory>

#include "engine/render/tools/MeshBuilder.h"

namespace content {
namespace {

using engine::Color;
using engine::Quaternion;
using engine::ShapeOptions;
using engine::Vector3;
namespace math = engine::math;

// Cylinders and capsules are built along y; the rifle's long parts run along z.
const Quaternion kAlongZ = math::Euler(90.0f, 0.0f, 0.0f);
const Quaternion kAlongX = math::Euler(0.0f, 0.0f, 90.0f);

ShapeOptions ShapeAt(const Vector3& position, const Color& color,
                     const Quaternion& rotation = math::kIdentity) {
    ShapeOptions o;
    o.transform = math::TRS(position, rotation, Vector3(1.0f));
    o.color = color;
    return o;
}

Color Darker(const Color& c, float f) {
    return {c.r * f, c.g * f, c.b * f, c.a};
}

// A cylinder (built along y) from one point to another.
ShapeOptions Between(const Vector3& from, const Vector3& to, const Color& color) {
    return ShapeAt((from + to) * 0.5f, color,
                   math::FromToRotation(math::kUp, math::Normalize(to - from)));
}

// Gloves and sleeves of the hands that hold the rifle: the right hand round the
// pistol grip with its thumb over the wrist of the stock, the left under the
// forend with its fingers up the far side. Part of the rifle's mesh, so they go
// with it through recoil and reloads.
void AddHands(engine::MeshBuilder& b, const RifleTraits& s) {
    const Color glove = Color::Hex(0x2E2A24), cuff = Color::Hex(0x1F1C18);
    const Color sleeve = Color::Hex(0x4A5238);
    const float rx = s.receiverLength * 0.5f;
    // Right hand.
    const Vector3 grip{0.0f, -0.075f, -rx - 0.02f};
    b.AddChamferedBox(
        {0.062f, 0.07f, 0.075f}, 0.018f,
        ShapeAt(grip + Vector3(0.006f, -0.005f, -0.01f), glove, math::Euler(22.0f, 0.0f, 0.0f)));
    for (int f = 0; f < 3; ++f)  // fingers round the front of the grip
        b.AddCapsule(
            0.0105f, 0.06f, 8, 3,
            ShapeAt(grip + Vector3(-0.004f, -0.012f - 0.02f * static_cast<float>(f), 0.03f), glove,
                    kAlongX));
    b.AddCapsule(
        0.011f, 0.065f, 8, 3,  // thumb over the top of the wrist
        ShapeAt(grip + Vector3(-0.012f, 0.05f, -0.005f), glove, math::Euler(70.0f, -20.0f, 0.0f)));
    b.AddCylinder(
        0.034f, 0.05f, 12,
        Between(grip + Vector3(0.01f, -0.04f, -0.05f), grip + Vector3(0.03f, -0.08f, -0.1f), cuff));
    b.AddCylinder(0.042f, 0.36f, 12,
                  Between(grip + Vector3(0.03f, -0.075f, -0.09f),
                          grip + Vector3(0.12f, -0.22f, -0.4f), sleeve));
    // Left hand.
    const Vector3 palm{0.0f, -0.068f, rx + s.forendLength * 0.55f};
    b.AddChamferedBox({0.07f, 0.03f, 0.09f}, 0.01f, ShapeAt(palm, glove));
    for (int f = 0; f < 4; ++f)
        b.AddCapsule(0.0095f, 0.055f, 8, 3,
                     ShapeAt(palm + Vector3(-0.036f, 0.03f, -0.03f + 0.02f * static_cast<float>(f)),
                             glove, math::Euler(0.0f, 0.0f, -12.0f)));
    b.AddCapsule(
        0.0105f, 0.06f, 8, 3,
        ShapeAt(palm + Vector3(0.036f, 0.02f, -0.02f), glove, math::Euler(40.0f, 0.0f, 10.0f)));
    b.AddCylinder(0.034f, 0.05f, 12,
                  Between(palm + Vector3(0.0f, -0.02f, -0.03f),
                          palm + Vector3(-0.02f, -0.06f, -0.07f), cuff));
    b.AddCylinder(0.042f, 0.42f, 12,
                  Between(palm + Vector3(-0.02f, -0.05f, -0.06f),
                          palm + Vector3(-0.16f, -0.26f, -0.42f), sleeve));
}

engine::MeshPtr BuildBody(const RifleTraits& s, RifleModel::Hands hands) {
    engine::MeshBuilder b;
    const float rx = s.receiverLength * 0.5f;
    // Receiver and action, with its edges broken.
    b.AddChamferedBox({0.05f, 0.06f, s.receiverLength}, 0.012f,
                      ShapeAt({0.0f, 0.005f, 0.0f}, s.metalColor));
    // Stock, dropping a little towards the butt, with its pad, comb and pistol grip.
    const float stockZ = -rx - s.stockLength * 0.5f + 0.02f;
    b.AddChamferedBox(
        {0.045f, s.stockDepth, s.stockLength}, 0.014f,
        ShapeAt({0.0f, -0.035f, stockZ}, s.stockColor, math::Euler(-5.0f, 0.0f, 0.0f)));
    b.AddChamferedBox(
        {0.05f, s.stockDepth + 0.035f, 0.028f}, 0.012f,
        ShapeAt({0.0f, -0.05f, stockZ - s.stockLength * 0.5f}, Darker(s.stockColor, 0.45f)));
    b.AddChamferedBox(
        {0.04f, 0.085f, 0.05f}, 0.012f,
        ShapeAt({0.0f, -0.068f, -rx - 0.015f}, s.stockColor, math::Euler(22.0f, 0.0f, 0.0f)));
    if (s.cheekRest)
        b.AddChamferedBox({0.05f, 0.03f, 0.15f}, 0.01f,
                          ShapeAt({0.0f, 0.025f, stockZ - 0.04f}, Darker(s.stockColor, 0.8f)));
    // Forend under the barrel, rounded underneath.
    b.AddChamferedBox({0.05f, 0.055f, s.forendLength}, 0.016f,
                      ShapeAt({0.0f, -0.025f, rx + s.forendLength * 0.5f - 0.03f}, s.stockColor));
    // Barrel, and the brake on the heavy rifle.
    const float barrelZ = rx + s.barrelLength * 0.5f;
    b.AddCylinder(s.barrelRadius, s.barrelLength, 12,
                  ShapeAt({0.0f, 0.012f, barrelZ}, s.metalColor, kAlongZ));
    if (s.muzzleBrake)
        b.AddChamferedBox(
            {s.barrelRadius * 3.2f, s.barrelRadius * 2.6f, 0.07f}, s.barrelRadius * 0.6f,
            ShapeAt({0.0f, 0.012f, rx + s.barrelLength + 0.03f}, Darker(s.metalColor, 1.4f)));
    // Trigger guard and trigger.
    b.AddBox({0.012f, 0.007f, 0.07f}, ShapeAt({0.0f, -0.058f, -0.05f}, s.metalColor));
    b.AddBox({0.006f, 0.026f, 0.006f}, ShapeAt({0.0f, -0.042f, -0.045f}, s.metalColor));
    // Scope: tube, objective bell with its lens, eyepiece with its lens, capped
    // turrets on a saddle, two rings on their bases.
    const float scopeY = 0.072f;
    const float scopeZ = 0.01f;
    const Color lens = Color::Hex(0x1F3B5C), glint = Color::Hex(0x6FA3C8);
    b.AddCylinder(s.scopeRadius, s.scopeLength, 14,
                  ShapeAt({0.0f, scopeY, scopeZ}, s.scopeColor, kAlongZ));
    const float front = scopeZ + s.scopeLength * 0.5f + 0.03f;
    b.AddCylinder(s.objectiveRadius, 0.075f, 14,
                  ShapeAt({0.0f, scopeY, front}, s.scopeColor, kAlongZ));
    b.AddCylinder(s.objectiveRadius * 0.86f, 0.004f, 14,
                  ShapeAt({0.0f, scopeY, front + 0.037f}, lens, kAlongZ));
    b.AddSphere(
        s.objectiveRadius * 0.22f, 8, 6,
        ShapeAt({s.objectiveRadius * 0.3f, scopeY + s.objectiveRadius * 0.35f, front + 0.037f},
                glint));
    const float back = scopeZ - s.scopeLength * 0.5f - 0.025f;
    b.AddCylinder(s.scopeRadius * 1.3f, 0.06f, 14,
                  ShapeAt({0.0f, scopeY, back}, s.scopeColor, kAlongZ));
    b.AddCylinder(s.scopeRadius * 1.1f, 0.004f, 14,
                  ShapeAt({0.0f, scopeY, back - 0.03f}, lens, kAlongZ));
    b.AddChamferedBox({s.scopeRadius * 1.6f, s.scopeRadius * 1.6f, 0.05f}, s.scopeRadius * 0.45f,
                      ShapeAt({0.0f, scopeY, scopeZ}, s.scopeColor));
    const Color cap = Darker(s.scopeColor, 1.8f);
    // Elevation on top, windage to the right: a stem and a wider knurled cap.
    b.AddCylinder(0.009f, 0.022f, 10,
                  ShapeAt({0.0f, scopeY + s.scopeRadius + 0.008f, scopeZ}, s.scopeColor));
    b.AddCylinder(0.0135f, 0.014f, 12,
                  ShapeAt({0.0f, scopeY + s.scopeRadius + 0.024f, scopeZ}, cap));
    b.AddCylinder(0.009f, 0.022f, 10,
                  ShapeAt({s.scopeRadius + 0.008f, scopeY, scopeZ}, s.scopeColor, kAlongX));
    b.AddCylinder(0.0135f, 0.014f, 12,
                  ShapeAt({s.scopeRadius + 0.024f, scopeY, scopeZ}, cap, kAlongX));
    for (float ringZ : {-0.065f, 0.085f}) {
        b.AddCylinder(s.scopeRadius + 0.0045f, 0.016f, 14,
                      ShapeAt({0.0f, scopeY, ringZ}, s.metalColor, kAlongZ));
        b.AddChamferedBox({0.022f, 0.04f, 0.016f}, 0.005f,
                          ShapeAt({0.0f, 0.045f, ringZ}, s.metalColor));
    }
    // Folded bipod legs under the forend.
    if (s.bipod)
        for (float side : {-0.018f, 0.018f})
            b.AddCylinder(
                0.006f, 0.22f, 8,
                ShapeAt({side, -0.062f, rx + s.forendLength - 0.14f}, s.metalColor, kAlongZ));
    if (hands == RifleModel::Hands::Held) AddHands(b, s);
    return b.Build(s.name + "Body");
}

engine::MeshPtr BuildBolt(const RifleTraits& s) {
    // Around the pivot on the bolt's axis: the handle leaves to the right, bends
    // down and back, and ends in a small pear-shaped knob of dark steel; the bolt
    // body runs along the action.
    engine::MeshBuilder b;
    const Color steel = Darker(s.boltColor, 0.55f);
    b.AddCylinder(0.0045f, 0.032f, 8,
                  Between({0.004f, 0.0f, 0.0f}, {0.034f, -0.004f, 0.0f}, s.boltColor));
    b.AddCylinder(0.004f, 0.03f, 8,
                  Between({0.032f, -0.004f, 0.0f}, {0.05f, -0.022f, -0.012f}, s.boltColor));
    b.AddCapsule(0.0075f, 0.024f, 10, 4,
                 Between({0.049f, -0.02f, -0.011f}, {0.058f, -0.032f, -0.018f}, steel));
    b.AddCylinder(0.011f, 0.07f, 10, ShapeAt({0.0f, 0.0f, -0.02f}, s.boltColor, kAlongZ));
    return b.Build(s.name + "Bolt");
}

engine::MeshPtr BuildMagazine(const RifleTraits& s) {
    engine::MeshBuilder b;
    b.AddBox({0.036f, s.magazineDepth, 0.085f},
             ShapeAt({0.0f, -s.magazineDepth * 0.5f, 0.0f}, Darker(s.metalColor, 1.25f)));
    b.AddBox({0.04f, 0.008f, 0.09f}, ShapeAt({0.0f, -s.magazineDepth, 0.0f}, s.metalColor));
    return b.Build(s.name + "Magazine");
}

// Keys of the three moving parts at one moment of a clip.
struct Pose {
    float at;  // fraction of the clip
    Vector3 rootOffset{0.0f};
    Vector3 rootEuler{0.0f};
    float boltTurn = 0.0f;  // degrees the handle is lifted
    float boltBack = 0.0f;  // metres the bolt is drawn back
    Vector3 magazineOffset{0.0f};
};

engine::AnimationClipPtr MakeClip(const char* name, float length, engine::WrapMode wrap,
                                  const RifleTraits& s, const RifleModel& m,
                                  std::initializer_list<Pose> poses) {
    auto clip = std::make_shared<engine::AnimationClip>();
    clip->name = name;
    clip->wrapMode = wrap;
    for (const Pose& p : poses) {
        const float t = p.at * length;
        clip->AddPositionKey("", t, s.restPosition + p.rootOffset);
        clip->AddRotationKey("", t, math::Euler(p.rootEuler));
        clip->AddPositionKey(RifleModel::kBolt, t, m.boltPivot + Vector3(0.0f, 0.0f, -p.boltBack));
        // +z turns the handle from pointing right up over the top.
        clip->AddRotationKey(RifleModel::kBolt, t, math::Euler(0.0f, 0.0f, p.boltTurn));
        clip->AddPositionKey(RifleModel::kMagazine, t, m.magazineSeat + p.magazineOffset);
        clip->AddRotationKey(RifleModel::kMagazine, t, math::kIdentity);
    }
    clip->length = length;
    return clip;
}

}  // namespace

RifleModel::RifleModel(const RifleTraits& s, Hands hands) {
    body = BuildBody(s, hands);
    bolt = BuildBolt(s);
    magazine = BuildMagazine(s);
    boltPivot = {0.028f, 0.014f, -0.04f};
    magazineSeat = {0.0f, -0.03f, 0.03f};
    muzzle = {0.0f, 0.012f,
              s.receiverLength * 0.5f + s.barrelLength + (s.muzzleBrake ? 0.07f : 0.0f)};
    ejectionPort = {0.035f, 0.03f, 0.01f};

    using engine::WrapMode;
    const float kick = s.recoilDegrees;
    clips.push_back(MakeClip("Idle", 2.4f, WrapMode::Loop, s, *this,
                             {{0.0f}, {0.5f, {0.0f, 0.004f, 0.0f}, {0.35f, 0.25f, 0.0f}}, {1.0f}}));
    clips.push_back(
        MakeClip("Shoot", s.shootLength, WrapMode::Once, s, *this,
                 {{0.0f},
                  {0.12f, {0.0f, 0.012f, -s.recoilBack}, {-kick, 1.5f, -2.0f}},
                  {0.45f, {0.0f, 0.004f, -s.recoilBack * 0.3f}, {-kick * 0.25f, 0.4f, 0.0f}},
                  {1.0f}}));
    // Up, back (the case flies at 35 %), forward, down; the rifle rolls to meet the hand.
    clips.push_back(MakeClip("Bolt", s.boltLength, WrapMode::ClampForever, s, *this,
                             {{0.0f},
                              {0.15f, {-0.01f, 0.0f, 0.0f}, {0.0f, -3.0f, -10.0f}, 62.0f},
                              {0.35f, {-0.01f, 0.0f, -0.01f}, {0.0f, -3.0f, -12.0f}, 62.0f, 0.085f},
                              {0.58f, {-0.01f, 0.0f, 0.0f}, {0.0f, -3.0f, -12.0f}, 62.0f},
                              {0.75f, {}, {0.0f, -1.0f, -4.0f}},
                              {1.0f}}));
    // Tip the rifle over, drop the magazine out, bring a full one up and seat it.
    const Vector3 out{0.0f, -0.2f, 0.0f};
    const Vector3 gone{0.0f, -0.4f, 0.02f};
    clips.push_back(MakeClip("Reload", s.reloadLength, WrapMode::ClampForever, s, *this,
                             {{0.0f},
                              {0.18f, {0.0f, -0.03f, 0.0f}, {12.0f, -12.0f, 28.0f}},
                              {0.3f, {0.0f, -0.03f, 0.0f}, {12.0f, -12.0f, 28.0f}, 0, 0, out},
                              {0.42f, {0.0f, -0.03f, 0.0f}, {12.0f, -12.0f, 28.0f}, 0, 0, gone},
                              {0.6f, {0.0f, -0.03f, 0.0f}, {12.0f, -12.0f, 28.0f}, 0, 0, out},
                              {0.74f, {0.0f, -0.035f, 0.0f}, {14.0f, -12.0f, 30.0f}},
                              {0.9f, {}, {2.0f, -2.0f, 4.0f}},
                              {1.0f}}));
}

engine::MeshPtr RifleModel::CaseMesh() {
    static const engine::MeshPtr mesh = [] {
        engine::MeshBuilder b;
        b.AddCylinder(0.0055f, 0.05f, 8, ShapeAt({0.0f, 0.0f, 0.0f}, Color::Hex(0xC9A23A)));
        b.AddCylinder(0.0035f, 0.012f, 8, ShapeAt({0.0f, 0.031f, 0.0f}, Color::Hex(0xB08A2E)));
        return b.Build("SpentCase");
    }();
    return mesh;
}

}  // namespace content
