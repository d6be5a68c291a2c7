#include "content/animals/AnimalKinds.h"

namespace content {

AnimalTraits LionTraits() {
    AnimalTraits s;
    s.name = "Lion";
    s.callClip = "Lion";
    s.bodyLength = 1.75f;
    s.bodyWidth = 0.56f;
    s.bodyDepth = 0.62f;
    s.frontLegLength = 0.86f;
    s.backLegLength = 0.83f;
    s.legThickness = 0.12f;
    s.neckLength = 0.32f;
    s.neckThickness = 0.17f;
    s.neckRaise = 32.0f;
    s.headLength = 0.42f;
    s.headWidth = 0.34f;
    s.headHeight = 0.34f;
    s.snoutLength = 0.16f;
    s.earSize = 0.06f;
    s.tailLength = 0.95f;
    s.tailDroop = 55.0f;
    s.tailTuft = true;
    s.mane = true;
    s.coat = engine::Color::Hex(0xC8953F);
    s.belly = engine::Color::Hex(0xE3C895);
    s.dark = engine::Color::Hex(0x3A2612);
    s.accent = engine::Color::Hex(0x6B4420);
    // A charging lion covers ground fast; the level flow doubles this on its
    // first wave of some levels.
    s.speed = 4.0f;
    s.stride = 2.2f;
    s.swing = 34.0f;
    return s;
}

}  // namespace content
