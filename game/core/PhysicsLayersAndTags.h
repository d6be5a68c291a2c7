// Layers and tags: the scene's layer table, shared by the game's components, the scene
// builders, the templates and the cameras' culling masks; and the tags the game
// looks objects up by.
#pragma once

#include <cstdint>

struct Layers {
    static constexpr int Default = 0;
    static constexpr int TransparentFX = 1;
    // Ray casts skip it by default (the player's trigger volume).
    static constexpr int IgnoreRaycast = 2;
    // The river's surface: drawn, never hit (bullets fly through layer 4).
    static constexpr int Water = 4;
    static constexpr int UI = 5;
    // Ground, rocks and trees: a bullet hitting them is spent.
    static constexpr int Terrain = 8;
    // The hit colliders on a living animal's bones.
    static constexpr int Animal = 9;
    // The player's body.
    static constexpr int Player = 10;
    // The rifles in the player's hands, drawn only by the weapon camera.
    static constexpr int Weapon = 11;
    // Ragdoll corpses: they lie on the ground but block no living animal.
    static constexpr int Corpse = 12;
    // An animal's root with its movement capsule. Bullets fly through layer 26, so a
    // shot finds the bone colliders inside the capsule instead of the capsule itself.
    static constexpr int AnimalMover = 26;
    // Free for walk-through scenery: bullets fly through both, as through 26.
    static constexpr int WalkThru27 = 27;
    static constexpr int WalkThru29 = 29;

    static constexpr uint32_t Mask(int layer) { return 1u << layer; }
};

// What the main camera draws: everything but the rifle in the hands.
inline constexpr uint32_t kMainCameraMask = ~Layers::Mask(Layers::Weapon);

// Tags the game code looks up.
struct Tags {
    static constexpr const char* Player = "Player";
    static constexpr const char* MainCamera = "MainCamera";
    static constexpr const char* Enemy = "enemy";
    static constexpr const char* Scene = "scene";
};
