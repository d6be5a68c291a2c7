// RifleModel: a rifle's low-poly meshes and its four clips, built from its traits.
// The model has three moving parts: the whole rifle (recoil, handling), the bolt
// handle and the magazine; the clips key all three so a cross-fade never strands one.
#pragma once

#include <vector>

#include "content/weapon/RifleTraits.h"
#include "engine/animation/AnimationClip.h"
#include "engine/math/Math.h"
#include "engine/render/resources/Mesh.h"

namespace content {

class RifleModel {
public:
    // Child names below the rifle's root, as the clips' tracks address them.
    static constexpr const char* kBolt = "Bolt";
    static constexpr const char* kMagazine = "Magazine";
    static constexpr const char* kMuzzle = "MuzzlePoint";
    static constexpr const char* kShellSpawn = "ShellSpawn";

    // Held: with the gloved hands and sleeves of the first-person view, part of the
    // body mesh. Bare: the rifle alone, as it stands on the menu's turntable.
    enum class Hands { Held, Bare };

    explicit RifleModel(const RifleTraits& traits, Hands hands = Hands::Held);

    // Stock, receiver, barrel, scope with its rings, trigger guard (and brake, bipod),
    // and the hands when held.
    engine::MeshPtr body;
    // Bolt handle: stem and knob, built around its pivot on the receiver.
    engine::MeshPtr bolt;
    engine::MeshPtr magazine;
    // Rest positions of the moving parts relative to the rifle's root.
    engine::Vector3 boltPivot{0.0f};
    engine::Vector3 magazineSeat{0.0f};
    engine::Vector3 muzzle{0.0f};
    engine::Vector3 ejectionPort{0.0f};

    // Idle (loop), Shoot (once), Bolt and Reload (held at their end until the next
    // clip, so the gun's cycle always sees them finish).
    std::vector<engine::AnimationClipPtr> clips;

    // The case the rifle throws out of its ejection port.
    static engine::MeshPtr CaseMesh();
};

}  // namespace content
