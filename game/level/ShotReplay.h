// ShotReplay: one kill as it happened, from the trigger pull to the corpse at rest:
// the bullet's path, the shooter's view and the poses of the killed animal (alive,
// then its corpse) and of the animals near it, one sample per physics step. Kept
// small on disk: our own little-endian format with a version field, positions as
// 2 mm steps from a per-track anchor and rotations as 16-bit quaternions.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/base/Result.h"
#include "engine/math/Math.h"

struct ShotReplay {
    // Files of a later version are refused with a line that says so, never guessed at.
    static constexpr uint16_t kVersion = 1;
    // Outside input may claim anything; a real shot is far below these.
    static constexpr size_t kMaxBones = 96;
    static constexpr size_t kMaxTracks = 16;
    static constexpr size_t kMaxSamples = 20000;
    static constexpr size_t kMaxFileBytes = 32u << 20;

    struct Pose {
        engine::Vector3 position{0.0f};
        engine::Quaternion rotation{1.0f, 0.0f, 0.0f, 0.0f};
    };
    struct Sample {
        float time = 0.0f;  // game seconds since the trigger pull
        bool bulletInFlight = false;
        engine::Vector3 bullet{0.0f};
        Pose eye;  // the shooter's own camera
    };
    // One animal: bones[sample * bones-per-pose + bone], valid where present[sample].
    struct Track {
        bool killed = false;
        std::vector<uint8_t> present;
        std::vector<Pose> bones;
    };

    int32_t level = 0;
    std::string kind;                    // the animal's template name, e.g. "Lion"
    float distance = 0.0f;               // metres from the muzzle to the killing hit
    uint32_t hitSample = 0;              // the sample of the killing hit
    std::vector<std::string> boneNames;  // the rig's bones, in the order of each pose
    std::vector<Sample> samples;
    std::vector<Track> tracks;

    const Pose& BoneAt(const Track& track, size_t sample, size_t bone) const {
        return track.bones[sample * boneNames.size() + bone];
    }
    float duration() const { return samples.empty() ? 0.0f : samples.back().time; }

    // A stored rotation as a unit one; one that is none (zero) reads as no turn.
    static engine::Quaternion Unit(const engine::Quaternion& q);

    std::vector<uint8_t> Encode() const;
    // A damaged, truncated or newer file gives one line saying which.
    static engine::Result<ShotReplay> Decode(std::span<const uint8_t> bytes);
};
