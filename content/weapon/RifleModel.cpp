#include "content/weapon/RifleModel.h"

#include <memory>

#include "engine/render/MeshBuilder.h"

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

ShapeOptions At(const Vector3& position, const Color& color,
                const Quaternion& rotation = math::kIdentity) {
    ShapeOptions o;
    o.transform = math::TRS(position, rotation, Vector3(1.0f));
    o.color = color;
    return o;
}

Color Darker(const Color& c, float f) {
    return {c.r * f, c.g * f, c.b * f, c.a};
}

engine::MeshPtr BuildBody(const RifleTraits& s) {
    engine::MeshBuilder b;
    const float rx = s.receiverLength * 0.5f;
    // Receiver and action.
    b.AddBox({0.05f, 0.06f, s.receiverLength}, At({0.0f, 0.005f, 0.0f}, s.metalColor));
    // Stock, dropping a little towards the butt, with its pad and pistol grip.
    const float stockZ = -rx - s.stockLength * 0.5f + 0.02f;
    b.AddBox({0.045f, s.stockDepth, s.stockLength},
             At({0.0f, -0.035f, stockZ}, s.stockColor, math::Euler(-5.0f, 0.0f, 0.0f)));
    b.AddBox({0.05f, s.stockDepth + 0.035f, 0.028f},
             At({0.0f, -0.05f, stockZ - s.stockLength * 0.5f}, Darker(s.stockColor, 0.45f)));
    b.AddBox({0.04f, 0.085f, 0.05f},
             At({0.0f, -0.068f, -rx - 0.015f}, s.stockColor, math::Euler(22.0f, 0.0f, 0.0f)));
    if (s.cheekRest)
        b.AddBox({0.05f, 0.03f, 0.15f},
                 At({0.0f, 0.025f, stockZ - 0.04f}, Darker(s.stockColor, 0.8f)));
    // Forend under the barrel.
    b.AddBox({0.05f, 0.055f, s.forendLength},
             At({0.0f, -0.025f, rx + s.forendLength * 0.5f - 0.03f}, s.stockColor));
    // Barrel, and the brake on the heavy rifle.
    const float barrelZ = rx + s.barrelLength * 0.5f;
    b.AddCylinder(s.barrelRadius, s.barrelLength, 12,
                  At({0.0f, 0.012f, barrelZ}, s.metalColor, kAlongZ));
    if (s.muzzleBrake)
        b.AddBox({s.barrelRadius * 3.2f, s.barrelRadius * 2.6f, 0.07f},
                 At({0.0f, 0.012f, rx + s.barrelLength + 0.03f}, Darker(s.metalColor, 1.4f)));
    // Trigger guard and trigger.
    b.AddBox({0.012f, 0.007f, 0.07f}, At({0.0f, -0.058f, -0.05f}, s.metalColor));
    b.AddBox({0.006f, 0.026f, 0.006f}, At({0.0f, -0.042f, -0.045f}, s.metalColor));
    // Scope: tube, objective bell, eyepiece, turrets, two rings on their bases.
    const float scopeY = 0.072f;
    const float scopeZ = 0.01f;
    b.AddCylinder(s.scopeRadius, s.scopeLength, 14,
                  At({0.0f, scopeY, scopeZ}, s.scopeColor, kAlongZ));
    b.AddCylinder(s.objectiveRadius, 0.075f, 14,
                  At({0.0f, scopeY, scopeZ + s.scopeLength * 0.5f + 0.03f}, s.scopeColor, kAlongZ));
    b.AddCylinder(
        s.scopeRadius * 1.3f, 0.06f, 14,
        At({0.0f, scopeY, scopeZ - s.scopeLength * 0.5f - 0.025f}, s.scopeColor, kAlongZ));
    b.AddCylinder(0.011f, 0.03f, 10,
                  At({0.0f, scopeY + s.scopeRadius + 0.01f, scopeZ}, s.scopeColor));
    b.AddCylinder(0.011f, 0.03f, 10,
                  At({s.scopeRadius + 0.01f, scopeY, scopeZ}, s.scopeColor, kAlongX));
    for (float ringZ : {-0.065f, 0.085f}) {
        b.AddCylinder(s.scopeRadius + 0.0045f, 0.016f, 14,
                      At({0.0f, scopeY, ringZ}, s.metalColor, kAlongZ));
        b.AddBox({0.022f, 0.04f, 0.016f}, At({0.0f, 0.045f, ringZ}, s.metalColor));
    }
    // Folded bipod legs under the forend.
    if (s.bipod)
        for (float side : {-0.018f, 0.018f})
            b.AddCylinder(0.006f, 0.22f, 8,
                          At({side, -0.062f, rx + s.forendLength - 0.14f}, s.metalColor, kAlongZ));
    return b.Build(s.name + "Body");
}

engine::MeshPtr BuildBolt(const RifleTraits& s) {
    // Around the pivot on the bolt's axis: the stem sticks out to the right, the knob
    // at its end, and a short bolt body along the action.
    engine::MeshBuilder b;
    b.AddCylinder(0.005f, 0.055f, 8, At({0.03f, 0.0f, 0.0f}, s.boltColor, kAlongX));
    b.AddSphere(0.012f, 10, 8, At({0.06f, 0.0f, 0.0f}, s.boltColor));
    b.AddCylinder(0.011f, 0.07f, 10, At({0.0f, 0.0f, -0.02f}, s.boltColor, kAlongZ));
    return b.Build(s.name + "Bolt");
}

engine::MeshPtr BuildMagazine(const RifleTraits& s) {
    engine::MeshBuilder b;
    b.AddBox({0.036f, s.magazineDepth, 0.085f},
             At({0.0f, -s.magazineDepth * 0.5f, 0.0f}, Darker(s.metalColor, 1.25f)));
    b.AddBox({0.04f, 0.008f, 0.09f}, At({0.0f, -s.magazineDepth, 0.0f}, s.metalColor));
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

RifleModel::RifleModel(const RifleTraits& s) {
    body = BuildBody(s);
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
        b.AddCylinder(0.0055f, 0.05f, 8, At({0.0f, 0.0f, 0.0f}, Color::Hex(0xC9A23A)));
        b.AddCylinder(0.0035f, 0.012f, 8, At({0.0f, 0.031f, 0.0f}, Color::Hex(0xB08A2E)));
        return b.Build("SpentCase");
    }();
    return mesh;
}

}  // namespace content
