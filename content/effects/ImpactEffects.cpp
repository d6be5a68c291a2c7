#include "content/effects/ImpactEffects.h"

#include "content/effects/ParticleBurst.h"
#include "content/effects/Tracer.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/render/components/Light.h"
#include "engine/render/components/LineRenderer.h"
#include "engine/render/components/MeshRenderer.h"
#include "engine/render/tools/MeshBuilder.h"
#include "game/core/PhysicsLayersAndTags.h"
#include "game/weapon/MuzzleFlash.h"

#include <algorithm>
#include <cmath>

namespace content {
namespace {

struct BurstLook {
    engine::Color color;
    engine::Vector3 pieceSize;
    int count;
    float speed;
    float spread;
    float gravityScale;
    float life;
    float minPixels = 0.0f;  // ParticleBurst's: a piece at least this big on screen
    float maxShare = 0.0f;   // ... and at most this share of the screen's height
};

void AddBurst(engine::GameObject& root, const BurstLook& look, const engine::MeshPtr& mesh,
              const engine::MaterialPtr& material) {
    auto& burst = root.AddComponent<ParticleBurst>();
    burst.mesh = mesh;
    burst.material = material;
    burst.count = look.count;
    burst.speed = look.speed;
    burst.spread = look.spread;
    burst.gravityScale = look.gravityScale;
    burst.life = look.life;
    burst.minPixels = look.minPixels;
    burst.maxScreenShare = look.maxShare;
}

// One effect of one or two bursts: a fine one that reads up close in the bullet
// camera, and a coarse one that still shows through the scope at a few hundred
// metres (pieces of 0.2 m and more are several pixels there at middle zoom).
engine::Template Burst(const char* name, const BurstLook& fine, const BurstLook* coarse = nullptr) {
    // Meshes and materials are made once and shared by every copy of the effect.
    auto material = engine::Material::Create(engine::Color::White(), false);
    auto fineMesh = engine::MeshBuilder::Box(fine.pieceSize, fine.color);
    engine::MeshPtr coarseMesh;
    BurstLook coarseLook{};
    if (coarse) {
        coarseLook = *coarse;
        coarseMesh = engine::MeshBuilder::Box(coarse->pieceSize, coarse->color);
    }
    return engine::Template(name, [=](engine::GameObject& root) {
        AddBurst(root, fine, fineMesh, material);
        if (coarseMesh) AddBurst(root, coarseLook, coarseMesh, material);
    });
}

}  // namespace

engine::Template ImpactEffects::BloodSpray(float animalLength) {
    const float k = std::clamp(animalLength / 2.0f, 0.4f, 2.5f);
    // Droplets thrown back out of the wound: a few pixels through the scope, never
    // more than a fortieth of the screen from the bullet camera a couple of metres off.
    const BurstLook droplets{engine::Color::Hex(0xA01414),
                             engine::Vector3(0.02f * k),
                             16,
                             3.5f * std::sqrt(k),
                             0.7f,
                             1.0f,
                             0.8f,
                             2.0f,
                             0.025f};
    // A thin red mist that opens fast (within the tenth of a second the hit's slow
    // motion shows) and hangs a moment: many small pieces, not a few blocks.
    const BurstLook mist{engine::Color::Hex(0x7A0E0E),
                         engine::Vector3(0.05f * k),
                         14,
                         2.4f * std::sqrt(k),
                         1.0f,
                         0.3f,
                         0.8f,
                         3.0f,
                         0.04f};
    return Burst("BloodSpray", droplets, &mist);
}

const engine::Template& ImpactEffects::BloodSpray() {
    static const engine::Template t = BloodSpray(2.0f);
    return t;
}

const engine::Template& ImpactEffects::BloodBurst() {
    static const BurstLook look{
        engine::Color::Hex(0x5E0A0A), engine::Vector3(0.06f), 10, 4.0f, 0.45f, 1.0f, 0.9f};
    static const engine::Template t = Burst("BloodBurst", look);
    return t;
}

const engine::Template& ImpactEffects::DustPuff() {
    // Grit kicked up fast, inside a slow cloud of soil that rises and spreads: the
    // cloud is what a shooter sees of a miss at 200 m.
    static const BurstLook grit{
        engine::Color::Hex(0x5B4A36), engine::Vector3(0.06f), 10, 5.0f, 0.6f, 1.0f, 0.9f};
    static const BurstLook cloud{
        engine::Color::Hex(0xB39A74), engine::Vector3(0.35f), 12, 1.4f, 1.0f, -0.04f, 2.2f};
    static const engine::Template t = Burst("DustPuff", grit, &cloud);
    return t;
}

const engine::Template& ImpactEffects::GroundDecay() {
    static const BurstLook look{
        engine::Color::Hex(0x5B5046), engine::Vector3(0.05f), 6, 3.0f, 0.8f, 1.0f, 0.7f};
    static const engine::Template t = Burst("GroundDecay", look);
    return t;
}

const engine::Template& ImpactEffects::MuzzleFlash() {
    // A star of flame a few frames long at the muzzle (long pieces, turned at
    // random, barely moving) and a few sparks flying on.
    static const BurstLook flame{engine::Color::Hex(0xFFF1B8),
                                 engine::Vector3(0.022f, 0.022f, 0.1f),
                                 5,
                                 0.6f,
                                 0.2f,
                                 0.0f,
                                 0.06f};
    static const BurstLook sparks{
        engine::Color::Hex(0xFFC35A), engine::Vector3(0.012f), 6, 6.0f, 0.25f, 0.0f, 0.1f};
    static const engine::Template t = [] {
        auto material = engine::Material::Create(engine::Color::White(), false);
        auto flameMesh = engine::MeshBuilder::Box(flame.pieceSize, flame.color);
        auto sparkMesh = engine::MeshBuilder::Box(sparks.pieceSize, sparks.color);
        return engine::Template("MuzzleFlash", [=](engine::GameObject& root) {
            // Drawn by the weapon camera with the rifle it comes out of.
            root.SetLayer(Layers::Weapon);
            auto& light = root.AddComponent<engine::Light>();
            light.type = engine::LightType::Point;
            light.color = engine::Color::Hex(0xFFC36B);
            light.intensity = 4.0f;
            light.range = 10.0f;
            // Gone within a tenth of a second: a flash, not a lamp.
            root.AddComponent<::MuzzleFlash>().Speed = 40.0f;
            AddBurst(root, flame, flameMesh, material);
            AddBurst(root, sparks, sparkMesh, material);
        });
    }();
    return t;
}

void ImpactEffects::AddTracer(engine::GameObject& bullet) {
    auto& line = bullet.AddComponent<engine::LineRenderer>();
    line.color = engine::Color(1.0f, 0.86f, 0.55f, 1.0f);
    line.SetEnabled(false);  // the tracer turns it on once its points are set
    // The slug at the streak's head: brighter than the streak, unlit, so it reads as
    // the bullet itself against grass and sky alike.
    static const engine::MeshPtr slugMesh = engine::MeshBuilder::Box(
        engine::Vector3(0.012f, 0.012f, Tracer::kSlugLength), engine::Color::Hex(0xFFF8E0));
    static const engine::MaterialPtr slugMaterial =
        engine::Material::Create(engine::Color::White(), false);
    engine::GameObject& slug = bullet.scene().Create("Slug");
    slug.transform().SetParent(&bullet.transform(), false);
    auto& look = slug.AddComponent<engine::MeshRenderer>();
    look.mesh = slugMesh;
    look.sharedMaterial = slugMaterial;
    slug.SetActive(false);  // shown with the streak, once the bullet flies
    bullet.AddComponent<Tracer>().slug = slug;
}

}  // namespace content
