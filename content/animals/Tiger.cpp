/*
 * Builds the tiger's AnimalTraits and returns it by value; tailTuft and hp are not assigned, so
 * they keep the struct's defaults.
 */
#include "content/animals/AnimalKinds.h"

namespace content {

AnimalTraits TigerTraits() {
    AnimalTraits s;
    s.name = "Tiger";
    s.callClip = "Tiger";
    s.bodyLength = 1.85f;
    s.bodyWidth = 0.56f;
    s.bodyDepth = 0.6f;
    s.frontLegLength = 0.82f;
    s.backLegLength = 0.82f;
    s.legThickness = 0.125f;
    s.neckLength = 0.3f;
    s.neckThickness = 0.17f;
    s.neckRaise = 26.0f;
    s.headLength = 0.4f;
    s.headWidth = 0.36f;
    s.headHeight = 0.33f;
    s.snoutLength = 0.15f;
    s.earSize = 0.055f;
    s.tailLength = 1.0f;
    s.tailThickness = 0.045f;
    s.tailDroop = 45.0f;
    s.pattern = CoatPattern::Stripes;
    s.coat = engine::Color::Hex(0xE07A22);
    s.belly = engine::Color::Hex(0xF2E6D0);
    s.dark = engine::Color::Hex(0x1E140E);
    s.speed = 4.2f;
    s.stride = 2.3f;
    s.swing = 34.0f;
    // Set apart from the default score, and below the rhino's 15, though the tiger's hp stays at
    // its default.
    s.score = 12;
    return s;
}

}  // namespace content
