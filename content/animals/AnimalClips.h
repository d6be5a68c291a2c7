// AnimalClips: the Run, Idle and Attack keyframes of an animal, computed from its
// rig and pace so every kind moves in proportion to its own legs.
#pragma once

#include <string>
#include <vector>

#include "content/animals/AnimalRig.h"
#include "content/animals/AnimalTraits.h"
#include "engine/math/Math.h"

namespace content {

struct BoneKey {
    float time;  // seconds from the clip's start
    engine::Vector3 position;
    engine::Quaternion rotation;
};

struct BoneTrack {
    std::string bone;
    std::vector<BoneKey> keys;  // local pose, in time order
};

struct ClipData {
    std::string name;
    float length = 1.0f;  // seconds
    bool loop = true;
    std::vector<BoneTrack> tracks;  // one per bone, so a cross-fade never strands a bone
};

class AnimalClips {
public:
    // Legs swing in diagonal pairs (front left with back right), the body bobs twice
    // per cycle, neck and head counter the bob, the tail sways. One cycle covers
    // traits.stride metres at traits.speed.
    static ClipData Run(const AnimalRig& rig, const AnimalTraits& traits);
    // Breathing, a slow look left and right, a lazy tail.
    static ClipData Idle(const AnimalRig& rig, const AnimalTraits& traits);
    // Played once: crouch, lunge with the forelegs up and the head snapping down,
    // then settle. The ape rears up and beats its chest instead.
    static ClipData Attack(const AnimalRig& rig, const AnimalTraits& traits);
};

}  // namespace content
