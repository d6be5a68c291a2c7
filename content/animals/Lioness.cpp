/*
 * Builds the lioness's AnimalTraits and returns it by value; mane, accent, hp and score are not
 * assigned, so they keep the struct's defaults.
 */
#include "content/animals/AnimalKinds.h"

namespace content {

AnimalTraits LionessTraits() {
    AnimalTraits s;
    s.name = "Lioness";
    s.callClip = "Lioness";
    s.bodyLength = 1.6f;
    s.bodyWidth = 0.48f;
    s.bodyDepth = 0.55f;
    s.frontLegLength = 0.8f;
    s.backLegLength = 0.78f;
    s.legThickness = 0.105f;
    s.neckLength = 0.34f;
    s.neckThickness = 0.14f;
    s.neckRaise = 28.0f;
    s.headLength = 0.38f;
    s.headWidth = 0.28f;
    s.headHeight = 0.28f;
    s.snoutLength = 0.15f;
    s.earSize = 0.055f;
    s.tailLength = 0.9f;
    s.tailDroop = 52.0f;
    s.tailTuft = true;
    s.coat = engine::Color::Hex(0xD0A258);
    s.belly = engine::Color::Hex(0xEBD3A6);
    // The same dark as in LionTraits, while coat and belly are each a lighter shade than his.
    s.dark = engine::Color::Hex(0x3A2612);
    // Lighter than the male and the quickest of the hunters.
    s.speed = 4.4f;
    s.stride = 2.2f;
    s.swing = 36.0f;
    return s;
}

}  // namespace content
