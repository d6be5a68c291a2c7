// AnimationClip: keyframed local poses of bones, each track addressed by its path
// below the animated object ("" is the object itself, "Hips/Spine" a descendant).
// Positions and scales interpolate linearly, rotations by normalised lerp.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Math.h"

namespace engine {

enum class WrapMode : uint8_t {
    Once,          // stops (and rewinds) at the end
    Loop,          // starts over
    PingPong,      // runs back and forth
    ClampForever,  // holds the last pose and keeps playing
};

template <class T>
struct Keyframe {
    float time = 0.0f;  // seconds
    T value{};
};

struct AnimationTrack {
    std::string path;
    std::vector<Keyframe<Vector3>> position;     // local position
    std::vector<Keyframe<Quaternion>> rotation;  // local rotation
    std::vector<Keyframe<Vector3>> scale;        // local scale
};

class AnimationClip {
public:
    std::string name;
    float length = 0.0f;  // seconds; the last key's time unless set
    WrapMode wrapMode = WrapMode::Once;
    std::vector<AnimationTrack> tracks;

    // The track of `path`, made if missing. Keys may be added in any order.
    AnimationTrack& Track(std::string_view path);
    void AddPositionKey(std::string_view path, float time, const Vector3& v);
    void AddRotationKey(std::string_view path, float time, const Quaternion& q);
    void AddScaleKey(std::string_view path, float time, const Vector3& v);
    // Sets length to the latest key time when it is shorter.
    void FitLength();

    // Values at `time` seconds of the clip (already wrapped); empty when the track
    // has no keys of that kind.
    static std::optional<Vector3> SampleVector(const std::vector<Keyframe<Vector3>>& keys,
                                               float time);
    static std::optional<Quaternion> SampleRotation(const std::vector<Keyframe<Quaternion>>& keys,
                                                    float time);
};

using AnimationClipPtr = std::shared_ptr<const AnimationClip>;

}  // namespace engine
