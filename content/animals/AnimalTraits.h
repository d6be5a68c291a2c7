// AnimalTraits: the measurements, looks and pace of one kind of animal, from which
// the shared builders make its bones, meshes, clips, colliders and corpses.
#pragma once

#include <string>

#include "engine/base/Color.h"

namespace content {

enum class CoatPattern { Plain, Stripes, Spots };

struct AnimalTraits {
    std::string name;      // template name, e.g. "Lion"
    std::string callClip;  // the game sound its audio source carries
    bool ape = false;      // built by the ape builder (upright torso, long arms, no tail)

    // --- Body, metres ---
    float bodyLength = 1.6f;  // torso, rump to chest
    float bodyWidth = 0.5f;
    float bodyDepth = 0.55f;
    float frontLegLength = 0.8f;  // shoulder to ground; longer than the back legs slopes the back
    float backLegLength = 0.8f;
    float legThickness = 0.12f;  // radius of the upper leg
    float neckLength = 0.35f;
    float neckThickness = 0.16f;  // radius
    float neckRaise = 35.0f;      // degrees the neck rises from the line of the back
    float headLength = 0.4f;
    float headWidth = 0.3f;
    float headHeight = 0.3f;
    float snoutLength = 0.16f;
    float earSize = 0.07f;
    float tailLength = 0.8f;  // 0: no tail
    float tailThickness = 0.04f;
    float tailDroop = 50.0f;  // degrees below the line of the back

    // --- Looks ---
    engine::Color coat = engine::Color::Hex(0xC8953F);
    engine::Color belly = engine::Color::Hex(0xE2C48E);
    engine::Color dark = engine::Color::Hex(0x3A2612);    // nose, eyes, stripes, spots, tuft
    engine::Color accent = engine::Color::Hex(0x6B4420);  // mane, horns, saddle
    CoatPattern pattern = CoatPattern::Plain;
    bool mane = false;
    bool tailTuft = false;
    bool horns = false;

    // --- Pace ---
    float speed = 3.0f;   // running speed set on the animal, metres per second
    float stride = 1.9f;  // metres covered per gait cycle at that speed
    float swing = 32.0f;  // degrees the upper legs swing either way
    float bob = 0.05f;    // metres the body rises and falls per step

    // --- Score (hit points and damage factors: DamageTable) ---
    int score = 10;
};

}  // namespace content
