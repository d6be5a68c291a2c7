/*
 * Builds the hyena's AnimalTraits in a local and returns it by value; fields not assigned here,
 * such as accent, mane, hp and score, keep the defaults AnimalTraits gives them.
 */
#include "content/animals/AnimalKinds.h"

namespace content {

AnimalTraits HyenaTraits() {
    AnimalTraits s;
    s.name = "Hyena";
    s.callClip = "Hyena";
    s.bodyLength = 1.3f;
    s.bodyWidth = 0.42f;
    s.bodyDepth = 0.5f;
    // High shoulders, low hips: the back slopes down to the tail.
    s.frontLegLength = 0.84f;
    // 0.22 shorter than the front pair, so changing one leg length alone alters the slope.
    s.backLegLength = 0.62f;
    s.legThickness = 0.1f;
    s.neckLength = 0.3f;
    s.neckThickness = 0.15f;
    s.neckRaise = 20.0f;
    s.headLength = 0.36f;
    s.headWidth = 0.3f;
    s.headHeight = 0.29f;
    s.snoutLength = 0.15f;
    s.earSize = 0.08f;
    s.tailLength = 0.38f;
    s.tailThickness = 0.05f;
    s.tailDroop = 65.0f;
    s.tailTuft = true;
    s.pattern = CoatPattern::Spots;
    s.coat = engine::Color::Hex(0xAE9466);
    s.belly = engine::Color::Hex(0xC9B68C);
    s.dark = engine::Color::Hex(0x3B2C1E);
    s.speed = 3.6f;
    s.stride = 1.8f;
    s.swing = 30.0f;
    s.bob = 0.06f;
    return s;
}

}  // namespace content
