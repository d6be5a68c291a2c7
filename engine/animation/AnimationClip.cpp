/*
 * Builds keyframe tracks and reads values out of them. The Add functions insert keys in time order
 * and stretch the clip's length to cover them. Sampling relies on that order, because Locate finds
 * the neighbouring keys by binary search, so keys written into tracks directly must be sorted too.
 */
#include "engine/animation/AnimationClip.h"

#include <algorithm>

namespace engine {
namespace {
template <class T>
void Insert(std::vector<Keyframe<T>>& keys, float time, const T& v) {
    // A key with the time of an existing one goes in after it; nothing is replaced.
    auto it = std::upper_bound(keys.begin(), keys.end(), time,
                               [](float t, const Keyframe<T>& k) { return t < k.time; });
    keys.insert(it, Keyframe<T>{time, v});
}

// Index of the last key at or before `time` (keys not empty), and the fraction to
// the next one.
template <class T>
size_t Locate(const std::vector<Keyframe<T>>& keys, float time, float& fraction) {
    fraction = 0.0f;
    if (time <= keys.front().time) return 0;
    if (time >= keys.back().time) return keys.size() - 1;
    auto it = std::upper_bound(keys.begin(), keys.end(), time,
                               [](float t, const Keyframe<T>& k) { return t < k.time; });
    // The early returns above guarantee a key on both sides. With keys at 0, 1 and 3 and time 1.5,
    // the search stops at index 2, so i is 1 and the fraction 0.5 / 2 = 0.25.
    const size_t i = static_cast<size_t>(it - keys.begin()) - 1;
    const float span = keys[i + 1].time - keys[i].time;
    fraction = span > 0.0f ? (time - keys[i].time) / span : 0.0f;
    return i;
}
}  // namespace

AnimationTrack& AnimationClip::Track(std::string_view path) {
    for (AnimationTrack& t : tracks)
        if (t.path == path) return t;
    // Adding a track can move the others, so a reference returned earlier must not be kept across
    // a call with a new path.
    tracks.push_back(AnimationTrack{std::string(path), {}, {}, {}});
    return tracks.back();
}

void AnimationClip::AddPositionKey(std::string_view path, float time, const Vector3& v) {
    Insert(Track(path).position, time, v);
    length = std::max(length, time);
}
void AnimationClip::AddRotationKey(std::string_view path, float time, const Quaternion& q) {
    Insert(Track(path).rotation, time, math::Normalize(q));
    length = std::max(length, time);
}
void AnimationClip::AddScaleKey(std::string_view path, float time, const Vector3& v) {
    Insert(Track(path).scale, time, v);
    length = std::max(length, time);
}

void AnimationClip::FitLength() {
    for (const AnimationTrack& t : tracks) {
        // The last key is the latest because keys are sorted. Length is never shortened, so a
        // longer one set by hand stays.
        if (!t.position.empty()) length = std::max(length, t.position.back().time);
        if (!t.rotation.empty()) length = std::max(length, t.rotation.back().time);
        if (!t.scale.empty()) length = std::max(length, t.scale.back().time);
    }
}

std::optional<Vector3> AnimationClip::SampleVector(const std::vector<Keyframe<Vector3>>& keys,
                                                   float time) {
    if (keys.empty()) return std::nullopt;
    float f;
    const size_t i = Locate(keys, time, f);
    // Before the first key and from the last one on, the fraction is 0 and that key's value is
    // held.
    if (f <= 0.0f || i + 1 >= keys.size()) return keys[i].value;
    return keys[i].value + (keys[i + 1].value - keys[i].value) * f;
}

std::optional<Quaternion>
AnimationClip::SampleRotation(const std::vector<Keyframe<Quaternion>>& keys, float time) {
    if (keys.empty()) return std::nullopt;
    float f;
    const size_t i = Locate(keys, time, f);
    if (f <= 0.0f || i + 1 >= keys.size()) return keys[i].value;
    return math::Lerp(keys[i].value, keys[i + 1].value, f);
}

}  // namespace engine
