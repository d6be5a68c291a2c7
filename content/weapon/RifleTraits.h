// RifleTraits: what makes one of the two rifles itself: its measurements and colours,
// its handling (zoom levels, recoil, magazine, cycle times) and its sounds.
#pragma once

#include <string>
#include <vector>

#include "engine/base/Color.h"
#include "engine/math/Math.h"

namespace content {

struct RifleTraits {
    std::string name;

    // --- Looks (metres, the barrel along +z from the receiver) ---
    float stockLength = 0.42f;
    float stockDepth = 0.11f;
    float forendLength = 0.30f;
    float receiverLength = 0.22f;
    float barrelLength = 0.56f;
    float barrelRadius = 0.011f;
    float scopeLength = 0.32f;
    float scopeRadius = 0.018f;
    float objectiveRadius = 0.027f;
    float magazineDepth = 0.07f;
    bool muzzleBrake = false;
    bool bipod = false;
    bool cheekRest = false;
    engine::Color stockColor = engine::Color::Hex(0x6B4226);
    engine::Color metalColor = engine::Color::Hex(0x2B2D30);
    engine::Color scopeColor = engine::Color::Hex(0x17181A);
    engine::Color boltColor = engine::Color::Hex(0x8E9092);

    // --- Pose in the weapon view: where the rifle rests, relative to the eye ---
    engine::Vector3 restPosition{0.16f, -0.19f, 0.70f};

    // --- Handling ---
    std::vector<float> zoomFOV;  // five levels, degrees
    float kickPower = 10.0f;     // degrees
    float fireRate = 0.2f;       // seconds
    float cooldownTime = 0.8f;   // seconds before the bolt is worked
    int clipSize = 5;
    int ammoPack = 40;
    float mouseSensitive = 1.0f;
    int damage = 10;                // its bullets' AS_Bullet::Damage; from DamageTable
    float muzzleVelocity = 790.0f;  // m/s

    // --- Clips (seconds) ---
    float shootLength = 0.35f;
    float boltLength = 1.0f;
    float reloadLength = 2.2f;
    float recoilDegrees = 9.0f;  // how far the Shoot clip tips the muzzle up
    float recoilBack = 0.05f;    // how far it drives the rifle back, metres

    // --- Sounds (names in the game's sound registry) ---
    std::string shotSound = "Shot";
};

// The hunting view's field of view without the scope, degrees: the scope's
// magnifications are the narrowing of this view to each zoom level's.
inline constexpr float kHuntingViewFieldOfView = 60.0f;

// Magnification of a zoom level's field of view (degrees) over the hunting view's.
float MagnificationOf(float zoomFieldOfView);

// A loaded bolt rifle holds one round in the chamber besides its magazine: the gun
// starts so, and every bolt cycle leaves it so.
inline constexpr int kChamberRounds = 1;

// The one way the game writes what a rifle holds, so the weapon selection and the HUD
// never count it apart: "5 + 1" (magazine and chamber), or "5" with the chamber empty.
// Appends to `out`, which the HUD reuses from one change to the next.
void AppendLoad(std::string& out, int magazine, int chamber);

// The bolt-action hunting rifle: walnut stock, moderate scope, brisk bolt.
RifleTraits HuntingRifleTraits();
// The heavier long-range rifle: long fluted barrel with a brake, big scope, bipod,
// harder kick and a slower bolt; deeper magnification.
RifleTraits LongRangeRifleTraits();

}  // namespace content
