#include "content/animals/AnimalKinds.h"

namespace content {

AnimalTraits GorillaTraits() {
    AnimalTraits s;
    s.name = "Gorilla";
    s.callClip = "Gurilla";
    s.ape = true;
    s.bodyLength = 0.95f;  // the torso, hips to shoulders
    s.bodyWidth = 0.78f;
    s.bodyDepth = 0.6f;
    s.backLegLength = 0.62f;  // the arms are sized to reach the ground at the torso's lean
    s.legThickness = 0.13f;
    s.neckLength = 0.08f;
    s.neckThickness = 0.15f;
    s.neckRaise = -38.0f;  // against the torso's lean, so the head looks ahead
    s.headLength = 0.34f;
    s.headWidth = 0.34f;
    s.headHeight = 0.36f;
    s.earSize = 0.045f;
    s.tailLength = 0.0f;
    s.coat = engine::Color::Hex(0x2B2825);
    s.belly = engine::Color::Hex(0x3C3631);
    s.dark = engine::Color::Hex(0x181614);
    s.accent = engine::Color::Hex(0x8E8C88);  // silver back
    // Knuckle-walking is slower than a big cat's run.
    s.speed = 2.6f;
    s.stride = 1.5f;
    s.swing = 30.0f;
    s.bob = 0.06f;
    s.score = 12;
    return s;
}

}  // namespace content
