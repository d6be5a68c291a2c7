// FilmedAnimal: the animal a shot is filmed at, as a box the action camera keeps its
// distance from. Measured once from the animal's meshes when the shot finds it, then
// carried along with the animal's root (it runs on, even in slow motion) until the
// film ends; the corpse that replaces a killed animal lies where the box last was.
#pragma once

#include "engine/base/Bounds.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/math/Math.h"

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
    engine::Ref<engine::GameObject> root_;
    engine::Bounds measured_;                 // when measured
    engine::Vector3 measuredAt_{0.0f};        // the root's position then
    mutable engine::Vector3 lastRoot_{0.0f};  // the root's latest position seen
    bool watching_ = false;
};
