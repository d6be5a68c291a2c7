/*
 * Builds a working rifle from its traits, and the templates for what it throws out, the bullet and
 * the spent case. MakeRifle has RifleModel make the meshes and clips, hangs the parts and two
 * marker points under one root, then adds the animation, the audio source and the Gun, which gets
 * its settings through its fields. Each template holds a function that fits out the root object it
 * is given, with the materials made once beforehand and shared by the copies.
 */
#include "content/weapon/Rifles.h"

#include <memory>

#include "content/effects/ImpactEffects.h"
#include "content/weapon/RifleModel.h"
#include "content/weapon/WeaponTextures.h"
#include "engine/animation/Animation.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/components/MeshRenderer.h"
#include "engine/render/tools/MeshBuilder.h"
#include "game/core/PhysicsLayersAndTags.h"
#include "game/weapon/AS_Bullet.h"
#include "game/weapon/Gun.h"
#include "game/weapon/ShellDrop.h"

namespace content {
namespace {

using engine::GameObject;
using engine::Vector3;

// The layer is set on every part separately, because the weapon camera's mask lets through nothing
// else.
GameObject& Part(GameObject& parent, const char* name, const Vector3& localPosition) {
    GameObject& go = parent.scene().Create(name);
    go.SetLayer(Layers::Weapon);
    go.transform().SetParent(&parent.transform(), false);
    go.transform().SetLocalPosition(localPosition);
    return go;
}

void Draw(GameObject& go, const engine::MeshPtr& mesh, const engine::MaterialPtr& material) {
    auto& r = go.AddComponent<engine::MeshRenderer>();
    r.mesh = mesh;
    r.sharedMaterial = material;
}

}  // namespace

// Components are added before their fields are filled, so call this inside a BuildScope, as
// AddPlayerWeapons does, for them to wake with the fields set.
Gun& Rifles::MakeRifle(GameObject& parent, const RifleTraits& traits, const GameSounds& sounds) {
    const RifleModel model(traits);
    // One material serves all three meshes, since the colours are given to the mesh builder shape
    // by shape.
    auto material = engine::Material::Create();
    material->name = traits.name;

    // The clips key this root at restPosition plus an offset, and the bolt and magazine by name at
    // their pivots. Start positions and child names must match those tracks, or a part would jump
    // or stay still once a clip plays.
    GameObject& root = Part(parent, traits.name.c_str(), traits.restPosition);
    Draw(Part(root, "Body", Vector3(0.0f)), model.body, material);
    Draw(Part(root, RifleModel::kBolt, model.boltPivot), model.bolt, material);
    Draw(Part(root, RifleModel::kMagazine, model.magazineSeat), model.magazine, material);
    GameObject& muzzle = Part(root, RifleModel::kMuzzle, model.muzzle);
    // The port is turned about x only, which leaves its own right axis in place and tips its
    // forward axis up by 20 degrees.
    GameObject& port = Part(root, RifleModel::kShellSpawn, model.ejectionPort);
    // The case leaves to the right and a little up.
    port.transform().SetLocalRotation(engine::math::Euler(-20.0f, 0.0f, 0.0f));

    auto& anim = root.AddComponent<engine::Animation>();
    for (const auto& clip : model.clips) anim.AddClip(clip);
    // This relies on RifleModel adding Idle first; another order there would start the rifle in a
    // different clip.
    anim.clip = model.clips.front();  // Idle
    anim.playAutomatically = true;
    // The weapon camera may be hidden while zoomed, yet the clips must still run to their end for
    // the gun's cycle to go on.
    anim.cullingType = engine::AnimationCullingType::AlwaysAnimate;

    auto& source = root.AddComponent<engine::AudioSource>();
    source.playOnAwake = false;

    auto& gun = root.AddComponent<Gun>();
    gun.Bullets = BulletTemplate(traits);
    gun.Shell = SpentCase(sounds);
    gun.ShellSpawn = &port;
    gun.MuzzlePoint = &muzzle;
    gun.MuzzleFX = ImpactEffects::MuzzleFlash();
    gun.FireRate = traits.fireRate;
    gun.KickPower = traits.kickPower;
    gun.ZoomFOVLists = traits.zoomFOV;
    gun.CooldownTime = traits.cooldownTime;
    gun.CrosshairImg = WeaponTextures::Crosshair();
    gun.CrosshairZoom = WeaponTextures::Scope();
    gun.SoundGunFire = sounds.Get(traits.shotSound);
    gun.SoundBoltStart = sounds.Get("BoltStart");
    gun.SoundBoltEnd = sounds.Get("BoltEnd");
    gun.SoundReloadStart = sounds.Get("ReloadStart");
    gun.SoundReloadEnd = sounds.Get("ReloadEnd");
    gun.MouseSensitive = traits.mouseSensitive;
    // The rifle starts with a full magazine and a full reserve, 5 and 40 for the hunting rifle,
    // and the starting reserve is also its upper limit.
    gun.Clip = traits.clipSize;
    gun.ClipSize = traits.clipSize;
    gun.AmmoPack = traits.ammoPack;
    gun.AmmoPackMax = traits.ammoPack;
    return gun;
}

engine::Template Rifles::BulletTemplate(const RifleTraits& traits) {
    // Bright and unlit, so it reads as a tracer against grass and sky alike.
    auto mesh =
        engine::MeshBuilder::Box(Vector3(0.01f, 0.01f, 0.04f), engine::Color::Hex(0xFFE49A));
    auto material = engine::Material::Create(engine::Color::White(), false);
    // Copied out because the function below outlives the traits; the overload without arguments
    // passes a temporary.
    const int damage = traits.damage;
    const float speed = traits.muzzleVelocity;
    return engine::Template("Bullet", [mesh, material, damage, speed](GameObject& root) {
        engine::Rigidbody::Def body;
        body.useGravity = true;  // the drop a long shot has to allow for
        root.AddComponent<engine::Rigidbody>(body);
        auto& r = root.AddComponent<engine::MeshRenderer>();
        r.mesh = mesh;
        r.sharedMaterial = material;
        r.SetEnabled(false);  // the bullet shows itself once it is fired
        auto& bullet = root.AddComponent<AS_Bullet>();
        bullet.Damage = damage;
        bullet.MuzzleVelocity = speed;
        bullet.ParticleHit = ImpactEffects::DustPuff();
        ImpactEffects::AddTracer(root);
    });
}

// Built on the first call with the hunting rifle's damage and speed, then kept, so the returned
// reference stays valid between calls.
const engine::Template& Rifles::BulletTemplate() {
    static const engine::Template t = BulletTemplate(HuntingRifleTraits());
    return t;
}

engine::Template Rifles::SpentCase(const GameSounds& sounds) {
    auto material = engine::Material::Create();
    engine::AudioClipPtr clink = sounds.Get("CaseClink");
    return engine::Template("SpentCase", [material, clink](GameObject& root) {
        auto& r = root.AddComponent<engine::MeshRenderer>();
        r.mesh = RifleModel::CaseMesh();
        r.sharedMaterial = material;
        engine::BoxCollider::Def shape;
        // About a millimetre wider than the case's body, whose radius is 0.0055 m.
        shape.size = Vector3(0.012f, 0.055f, 0.012f);
        root.AddComponent<engine::BoxCollider>(shape);
        engine::Rigidbody::Def body;
        body.mass = 0.01f;  // a 2 N push for one step throws it at a few m/s
        // At a step of 0.02 s that push gives 4 m/s, or 8 cm a step, far more than the case's 12
        // mm thickness, so it could otherwise pass through thin ground between steps.
        body.collisionDetectionMode = engine::CollisionDetectionMode::Continuous;
        root.AddComponent<engine::Rigidbody>(body);
        auto& source = root.AddComponent<engine::AudioSource>();
        source.playOnAwake = false;
        // Fully positional, so the clink comes from where the case lands.
        source.spatialBlend = 1.0f;
        auto& drop = root.AddComponent<ShellDrop>();
        // Without a clip the list is left alone instead of holding a null entry.
        if (clink) drop.Sounds = {clink};
    });
}

}  // namespace content
