#include "content/weapon/RifleTraits.h"

#include <cmath>
#include <string>

#include "content/animals/DamageTable.h"
#include "engine/math/Math.h"

namespace content {

float MagnificationOf(float zoomFieldOfView) {
    const float half = zoomFieldOfView * 0.5f * engine::math::kDeg2Rad;
    if (!(half > 0.0f)) return 1.0f;
    return std::tan(kHuntingViewFieldOfView * 0.5f * engine::math::kDeg2Rad) / std::tan(half);
}

void AppendLoad(std::string& out, int magazine, int chamber) {
    out += std::to_string(magazine);
    if (chamber > 0) {
        out += " + ";
        out += std::to_string(chamber);
    }
}

RifleTraits HuntingRifleTraits() {
    RifleTraits s;
    s.name = "HuntingRifle";
    s.zoomFOV = {35.0f, 22.0f, 14.0f, 9.0f, 6.0f};
    // The view's kick, degrees; it wears off by a twentieth a frame, so at 60 fps
    // a fifth is left after half a second: under a degree, well inside the 6 degree
    // scope, and the animal is back in view by the time a 250 m shot lands.
    s.kickPower = 4.0f;
    s.clipSize = 5;
    s.ammoPack = 40;
    s.damage = DamageTable::Rifle(s.name);
    s.muzzleVelocity = 790.0f;
    s.shotSound = "Shot";
    return s;
}

RifleTraits LongRangeRifleTraits() {
    RifleTraits s;
    s.name = "LongRangeRifle";
    s.stockLength = 0.46f;
    s.stockDepth = 0.13f;
    s.forendLength = 0.36f;
    s.receiverLength = 0.26f;
    s.barrelLength = 0.78f;
    s.barrelRadius = 0.015f;
    s.scopeLength = 0.40f;
    s.scopeRadius = 0.022f;
    s.objectiveRadius = 0.036f;
    s.magazineDepth = 0.09f;
    s.muzzleBrake = true;
    s.bipod = true;
    s.cheekRest = true;
    s.stockColor = engine::Color::Hex(0x4B5238);  // olive synthetic
    s.metalColor = engine::Color::Hex(0x1E1F21);
    s.restPosition = {0.17f, -0.2f, 0.76f};
    s.zoomFOV = {30.0f, 16.0f, 9.0f, 5.0f, 3.0f};
    // A harder shot, but the brake and the bipod take most of it, and the 3 degree
    // scope leaves the least room for what is left after half a second.
    s.kickPower = 3.5f;
    s.cooldownTime = 1.0f;
    s.clipSize = 5;
    s.ammoPack = 30;
    s.damage = DamageTable::Rifle(s.name);
    s.muzzleVelocity = 900.0f;
    s.boltLength = 1.25f;
    s.reloadLength = 2.6f;
    s.recoilDegrees = 13.0f;
    s.recoilBack = 0.08f;
    s.shotSound = "Shot2";
    return s;
}

}  // namespace content
