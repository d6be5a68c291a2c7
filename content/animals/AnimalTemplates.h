// AnimalTemplates: the animal of each level and its ragdoll corpses, built from the
// kind's rig so that a corpse's bones mirror the living animal's names.
#pragma once

#include <vector>

#include "content/animals/AnimalTraits.h"
#include "engine/core/Template.h"

namespace content {

class AnimalTemplates {
public:
    // Corpse variants per animal: 0 body shot, 1 slumped, 2 head shot (the head
    // receiver's suffix). Each is a jointed ragdoll.
    static constexpr int kCorpseVariants = 3;

    // One template per level, in level order: lion, gorilla, hyena, tiger, rhino,
    // lion, lioness. Made once and shared; a kind's meshes are made when its first
    // animal is built.
    static const std::vector<engine::Template>& ForLevels();
    // The traits behind ForLevels, same order.
    static std::vector<AnimalTraits> LevelTraits();

    // A living animal: Enemy, DamageManager, controller, call, animated bones with
    // hit colliders. The root's origin is at its feet. Main loop only: the kind's
    // meshes are made on the first build.
    static engine::Template Animal(const AnimalTraits& traits);
    static std::vector<engine::Template> Corpses(const AnimalTraits& traits);
    // Only the bones and their meshes, with nothing that moves them: a figure that a
    // replay poses.
    static engine::Template Figure(const AnimalTraits& traits);
};

}  // namespace content
