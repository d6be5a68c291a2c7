#include "content/animals/AnimalKinds.h"

namespace content {

AnimalTraits RhinoTraits() {
    AnimalTraits s;
    s.name = "Rhino";
    s.callClip = "Rhino";
    s.bodyLength = 2.6f;
    s.bodyWidth = 1.05f;
    s.bodyDepth = 1.1f;
    s.frontLegLength = 0.8f;
    s.backLegLength = 0.8f;
    s.legThickness = 0.2f;
    s.neckLength = 0.32f;
    s.neckThickness = 0.34f;
    s.neckRaise = -6.0f;  // the heavy head hangs forward
    s.headLength = 0.72f;
    s.headWidth = 0.46f;
    s.headHeight = 0.46f;
    s.snoutLength = 0.26f;
    s.earSize = 0.09f;
    s.tailLength = 0.45f;
    s.tailDroop = 75.0f;
    s.tailTuft = true;
    s.horns = true;
    s.coat = engine::Color::Hex(0x8A8780);
    s.belly = engine::Color::Hex(0x9E9A90);
    s.dark = engine::Color::Hex(0x3A3836);
    s.accent = engine::Color::Hex(0xD6CBAE);  // horn
    // Heavy and not quick off the mark, but it takes more to bring down.
    s.speed = 3.2f;
    s.stride = 2.0f;
    s.swing = 26.0f;
    s.bob = 0.04f;
    s.score = 15;
    return s;
}

}  // namespace content
