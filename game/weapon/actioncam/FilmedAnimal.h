// FilmedAnimal: the animal a shot is filmed at, as a box the action camera keeps its
// distance from. The box is the animal's meshes as they stand now, measured each time
// it is asked for (a turned or running animal, not the pose the shot found it in); once
// the animal is killed, its corpse's, which may tumble a body length from where the
// animal fell. The distance kept is set by the animal's size when the shot finds it.
#pragma once

#include <vector>

#include "engine/base/Bounds.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/math/Math.h"
#include "engine/render/components/MeshRenderer.h"

class DamageManager;

class FilmedAnimal {
public:
    // The camera keeps this many metres from the surface of an animal 2 m across,
    // and proportionally more or less from a bigger or smaller one.
    static constexpr float kClearance = 1.5f;
    static constexpr float kReferenceSize = 2.0f;

    // Measures `root` (the animal's meshes, its own included); nothing when it draws
    // nothing.
    void Watch(engine::GameObject& root);
    void Forget();
    bool watching() const { return watching_; }

    // The box around the animal now, and the distance the camera keeps from it.
    engine::Bounds box() const;
    float clearance() const;
    // `point`, or the nearest point at least clearance() from the box's surface.
    engine::Vector3 KeepClear(const engine::Vector3& point) const;

private:
    // The box around `body`'s meshes now; the list of them is gathered once per body
    // (the animal, then its corpse), so a film's steps allocate nothing.
    bool Measure(engine::GameObject& body, engine::Bounds& box) const;

    mutable std::vector<engine::Ref<engine::MeshRenderer>> parts_;
    mutable engine::Ref<engine::GameObject> partsOf_;
    engine::Ref<engine::GameObject> root_;
    engine::Ref<DamageManager> damage_;  // the animal's, for the corpse it leaves
    float clearance_ = 0.0f;
    mutable engine::Bounds last_;  // the latest box measured, kept once nothing draws
    bool watching_ = false;
};
