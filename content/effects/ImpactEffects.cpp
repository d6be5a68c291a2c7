#include "content/effects/ImpactEffects.h"

#include "content/effects/ParticleBurst.h"
#include "engine/core/GameObject.h"
#include "engine/render/Light.h"
#include "engine/render/MeshBuilder.h"
#include "game/core/Layers.h"
#include "game/weapon/MuzzleFlash.h"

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
};

engine::Template Burst(const char* name, const BurstLook& look) {
    // Mesh and material are made once and shared by every copy of the effect.
    auto mesh = engine::MeshBuilder::Box(look.pieceSize, look.color);
    auto material = engine::Material::Create(engine::Color::White(), false);
    return engine::Template(name, [look, mesh, material](engine::GameObject& root) {
        auto& burst = root.AddComponent<ParticleBurst>();
        burst.mesh = mesh;
        burst.material = material;
        burst.count = look.count;
        burst.speed = look.speed;
        burst.spread = look.spread;
        burst.gravityScale = look.gravityScale;
        burst.life = look.life;
    });
}

}  // namespace

const engine::Template& ImpactEffects::BloodSpray() {
    static const engine::Template t =
        Burst("BloodSpray",
              {engine::Color::Hex(0x8E1010), engine::Vector3(0.035f), 7, 2.5f, 0.7f, 1.0f, 0.6f});
    return t;
}

const engine::Template& ImpactEffects::BloodBurst() {
    static const engine::Template t =
        Burst("BloodBurst",
              {engine::Color::Hex(0x5E0A0A), engine::Vector3(0.05f), 10, 4.0f, 0.45f, 1.0f, 0.9f});
    return t;
}

const engine::Template& ImpactEffects::DustPuff() {
    static const engine::Template t =
        Burst("DustPuff",
              {engine::Color::Hex(0x9C8663), engine::Vector3(0.12f), 9, 1.6f, 0.9f, 0.15f, 1.4f});
    return t;
}

const engine::Template& ImpactEffects::GroundDecay() {
    static const engine::Template t =
        Burst("GroundDecay",
              {engine::Color::Hex(0x5B5046), engine::Vector3(0.04f), 6, 3.0f, 0.8f, 1.0f, 0.7f});
    return t;
}

const engine::Template& ImpactEffects::MuzzleFlash() {
    static const engine::Template t = [] {
        auto sparks =
            engine::MeshBuilder::Box(engine::Vector3(0.012f), engine::Color::Hex(0xFFE08A));
        auto material = engine::Material::Create(engine::Color::White(), false);
        return engine::Template("MuzzleFlash", [sparks, material](engine::GameObject& root) {
            // Drawn by the weapon camera with the rifle it comes out of.
            root.SetLayer(Layers::Weapon);
            auto& light = root.AddComponent<engine::Light>();
            light.type = engine::LightType::Point;
            light.color = engine::Color::Hex(0xFFC36B);
            light.intensity = 3.0f;
            light.range = 8.0f;
            // Gone within a tenth of a second: a flash, not a lamp.
            root.AddComponent<::MuzzleFlash>().Speed = 30.0f;
            auto& burst = root.AddComponent<ParticleBurst>();
            burst.mesh = sparks;
            burst.material = material;
            burst.count = 5;
            burst.speed = 6.0f;
            burst.spread = 0.25f;
            burst.gravityScale = 0.0f;
            burst.life = 0.08f;
        });
    }();
    return t;
}

}  // namespace content
