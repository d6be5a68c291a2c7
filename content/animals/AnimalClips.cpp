/*
 * Builds the run, idle and attack motions of an animal as keyframes computed from formulas, fitted
 * to its rig and traits. Each builder passes Sample a function that, for a time t, writes offsets
 * into a Pose with one entry per bone. Sample calls it at evenly spaced times, adds the offsets to
 * the rest pose and stores the results as tracks. OffsetOf lets a builder address bones the rig
 * may lack, and Curve shapes the moves that are not plain sine waves.
 */
#include "content/animals/AnimalClips.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <initializer_list>
#include <utility>

namespace content {
namespace {

using engine::Quaternion;
using engine::Vector3;
namespace math = engine::math;

constexpr float kTwoPi = 2.0f * math::kPi;

// What a clip adds to one bone's rest pose; the default leaves the bone at rest.
struct Offset {
    Vector3 move{0.0f};
    Quaternion turn{1.0f, 0.0f, 0.0f, 0.0f};
};
using Pose = std::vector<Offset>;
using PoseFn = std::function<void(float t, Pose& pose)>;

// In a product of these turns the right-hand one acts first, so Ry(a) * Rx(b) tilts before it
// swings.
Quaternion Rx(float degrees) {
    return math::AngleAxis(degrees, math::kRight);
}
Quaternion Ry(float degrees) {
    return math::AngleAxis(degrees, math::kUp);
}
Quaternion Rz(float degrees) {
    return math::AngleAxis(degrees, math::kForward);
}

// Keys are the rest pose with the offset applied in the bone's own frame, so a
// zero offset is always the rest pose.
ClipData Sample(const AnimalRig& rig, std::string name, float length, bool loop, int keys,
                const PoseFn& fn) {
    ClipData clip;
    clip.name = std::move(name);
    clip.length = length;
    clip.loop = loop;
    clip.tracks.resize(rig.bones.size());
    for (size_t b = 0; b < rig.bones.size(); ++b) clip.tracks[b].bone = rig.bones[b].name;
    Pose pose(rig.bones.size());
    // Both ends are sampled, so 16 steps give 17 keys, and a looping clip must arrive at its start
    // pose again at t = length. keys must be above 0, as the length is divided by it.
    for (int k = 0; k <= keys; ++k) {
        const float t = length * static_cast<float>(k) / static_cast<float>(keys);
        // Cleared for each key, so a bone that fn leaves alone gets the rest pose and not the
        // offset of the key before.
        std::fill(pose.begin(), pose.end(), Offset{});
        fn(t, pose);
        for (size_t b = 0; b < rig.bones.size(); ++b) {
            const BoneDef& bone = rig.bones[b];
            clip.tracks[b].keys.push_back(
                {t, bone.position + bone.rotation * pose[b].move, bone.rotation * pose[b].turn});
        }
    }
    return clip;
}

// A negative index stands for a bone the rig lacks: the write lands in a throwaway slot, so
// builders need no checks. Other indices must fit the pose.
Offset& OffsetOf(Pose& pose, int bone) {
    static Offset scratch;
    return bone >= 0 ? pose[static_cast<size_t>(bone)] : (scratch = Offset{});
}

// A value that eases from key to key (times in seconds, ascending).
float Curve(float t, std::initializer_list<std::pair<float, float>> keys) {
    const auto* prev = keys.begin();
    // Outside the keys the end values hold, so a curve whose first key is at 0.25 s keeps that
    // key's value until then. The list needs at least one key.
    if (t <= prev->first) return prev->second;
    for (const auto* k = keys.begin() + 1; k != keys.end(); ++k) {
        if (t <= k->first) {
            // The weight has zero slope at both keys, so moves start and stop softly. For Idle's
            // look at 0.25 s, u is 0.25, the weight is 0.0625 * 2.5 = 0.156 and the result 4.4 of
            // 28 degrees.
            const float u = (t - prev->first) / std::max(k->first - prev->first, 1e-4f);
            return prev->second + (k->second - prev->second) * u * u * (3.0f - 2.0f * u);
        }
        prev = k;
    }
    return prev->second;
}

}  // namespace

ClipData AnimalClips::Run(const AnimalRig& rig, const AnimalTraits& traits) {
    // One cycle lasts as long as covering one stride at the given speed: stride 3 at speed 6 gives
    // 0.5 s. The floor on speed avoids a division by zero, and the clamp bounds the pace for
    // extreme traits.
    const float cycle = std::clamp(traits.stride / std::max(traits.speed, 0.1f), 0.3f, 1.5f);
    // Diagonal pairs: front left with back right, front right with back left; the
    // back foot lands a touch after its partner, which reads as a run, not a march.
    const float phase[4] = {0.0f, 0.5f, 0.56f, 0.06f};
    return Sample(rig, "Run", cycle, true, 16, [&](float t, Pose& pose) {
        const float u = t / cycle;
        for (int i = 0; i < 4; ++i) {
            const LimbDef& limb = rig.limbs[static_cast<size_t>(i)];
            // The phases go by index, so the rig must list its limbs as front left, front right,
            // back left, back right.
            const float p = kTwoPi * (u + phase[i]);
            // Negative turns about x swing a hanging leg forward.
            const float swing = traits.swing * (limb.front ? 1.0f : 0.9f);
            OffsetOf(pose, limb.upper).turn = Rx(-swing * std::sin(p));
            // The lower leg folds while the leg swings forward, to clear the ground.
            const float lift = std::max(0.0f, std::cos(p));
            // The upper leg moves forward exactly while cos(p) is positive, so the fold peaks at
            // mid-swing and is gone when the leg is furthest forward. Front and back legs fold in
            // opposite directions.
            OffsetOf(pose, limb.lower).turn = Rx((limb.front ? 55.0f : -45.0f) * lift);
        }
        // Two bobs per cycle, one for each diagonal pair. Every wave here fits a whole number of
        // times into the cycle, or the loop would jump.
        const float bob = std::cos(2.0f * kTwoPi * u);
        OffsetOf(pose, rig.body).move = Vector3(0.0f, traits.bob * bob, 0.0f);
        OffsetOf(pose, rig.body).turn =
            Rx(2.5f * std::sin(kTwoPi * u)) * Rz(2.0f * std::sin(kTwoPi * u));
        OffsetOf(pose, rig.neck).turn = Rx(4.0f * std::sin(2.0f * kTwoPi * u + 0.8f));
        OffsetOf(pose, rig.head).turn = Rx(-3.0f * std::sin(2.0f * kTwoPi * u + 0.8f));
        OffsetOf(pose, rig.tail).turn = Ry(14.0f * std::sin(kTwoPi * u)) * Rx(12.0f);
        // The tip runs 1 radian behind the tail's base, so the swing travels down it like a whip.
        OffsetOf(pose, rig.tailTip).turn = Ry(18.0f * std::sin(kTwoPi * u - 1.0f));
    });
}

ClipData AnimalClips::Idle(const AnimalRig& rig, const AnimalTraits& /*traits*/) {
    // The 2 s breath and the 3 s tail swing both fit a whole number of times into 6 s, so the loop
    // closes; a new length must keep that.
    const float length = 6.0f;
    return Sample(rig, "Idle", length, true, 36, [&](float t, Pose& pose) {
        // A breath every 2 s: the chest rises a little.
        const float breath = std::sin(kTwoPi * t / 2.0f);
        OffsetOf(pose, rig.body).move = Vector3(0.0f, 0.008f * breath, 0.0f);
        OffsetOf(pose, rig.body).turn = Rx(-0.6f * breath);
        // Looks to one side, back, to the other side, lowers the head to sniff.
        const float look = Curve(t, {{0.0f, 0.0f},
                                     {1.0f, 28.0f},
                                     {2.2f, 28.0f},
                                     {3.0f, 0.0f},
                                     {3.8f, -24.0f},
                                     {4.8f, -24.0f},
                                     {6.0f, 0.0f}});
        // The dip is deepest at 3 s, just as the look passes the middle, so the animal sniffs
        // straight ahead.
        const float dip =
            Curve(t, {{0.0f, 0.0f}, {2.6f, 0.0f}, {3.0f, 12.0f}, {3.4f, 0.0f}, {6.0f, 0.0f}});
        OffsetOf(pose, rig.neck).turn = Ry(look * 0.45f) * Rx(dip);
        OffsetOf(pose, rig.head).turn = Ry(look * 0.55f) * Rx(dip * 0.5f - 1.0f * breath);
        OffsetOf(pose, rig.tail).turn = Ry(10.0f * std::sin(kTwoPi * t / 3.0f));
        OffsetOf(pose, rig.tailTip).turn = Ry(16.0f * std::sin(kTwoPi * t / 3.0f - 0.9f));
    });
}

ClipData AnimalClips::Attack(const AnimalRig& rig, const AnimalTraits& traits) {
    const float length = 1.2f;
    if (traits.ape) {
        return Sample(rig, "Attack", length, false, 30, [&](float t, Pose& pose) {
            // Rears up, beats the chest left-right-left, then slams both fists down.
            const float rear = Curve(t, {{0.0f, 0.0f}, {0.25f, 1.0f}, {0.9f, 1.0f}, {1.2f, 0.0f}});
            // One weight from 0 to 1 drives the body, arms and head, so they rear up and come down
            // together.
            OffsetOf(pose, rig.body).move = Vector3(0.0f, 0.0f, 0.18f) * rear;
            OffsetOf(pose, rig.body).turn = Rx(-28.0f * rear);
            for (int i = 0; i < 2; ++i) {
                const LimbDef& arm = rig.limbs[static_cast<size_t>(i)];
                // The first two limbs must be the arms. The second beats 0.07 s after the first,
                // so the blows alternate.
                const float beat = i == 0 ? Curve(t, {{0.25f, 0.0f},
                                                      {0.4f, 1.0f},
                                                      {0.55f, 0.0f},
                                                      {0.7f, 1.0f},
                                                      {0.85f, 0.0f}})
                                          : Curve(t, {{0.32f, 0.0f},
                                                      {0.47f, 1.0f},
                                                      {0.62f, 0.0f},
                                                      {0.77f, 1.0f},
                                                      {0.9f, 0.0f}});
                // The slam first lifts the arms further: at 1.0 s rear is about 0.74, so the upper
                // arm is at -70 - 60 = -130 degrees before it drops to rest at 1.2 s.
                const float slam =
                    Curve(t, {{0.0f, 0.0f}, {0.9f, 0.0f}, {1.0f, -60.0f}, {1.2f, 0.0f}});
                OffsetOf(pose, arm.upper).turn = Rx(-95.0f * rear + 30.0f * beat + slam) *
                                                 Rz((arm.left ? -1.0f : 1.0f) * 15.0f * rear);
                OffsetOf(pose, arm.lower).turn = Rx(70.0f * rear - 20.0f * beat);
            }
            OffsetOf(pose, rig.head).turn = Rx(-12.0f * rear);
        });
    }
    return Sample(rig, "Attack", length, false, 30, [&](float t, Pose& pose) {
        // Crouch (0 to 0.3 s), spring (to 0.55 s), strike (to 0.8 s), settle.
        const float keysZ =
            Curve(t, {{0.0f, 0.0f}, {0.3f, -0.12f}, {0.55f, 0.45f}, {0.8f, 0.35f}, {1.2f, 0.0f}});
        const float keysY =
            Curve(t, {{0.0f, 0.0f}, {0.3f, -0.1f}, {0.55f, 0.18f}, {0.8f, 0.04f}, {1.2f, 0.0f}});
        const float pitch =
            Curve(t, {{0.0f, 0.0f}, {0.3f, 6.0f}, {0.55f, -20.0f}, {0.8f, 4.0f}, {1.2f, 0.0f}});
        // The curves are written for a body of length 2 and scale with it: at length 3 the spring
        // carries the body 0.45 * 1.5 = 0.675 forward.
        OffsetOf(pose, rig.body).move = Vector3(0.0f, keysY, keysZ) * (rig.length / 2.0f);
        OffsetOf(pose, rig.body).turn = Rx(pitch);
        const float reach =
            Curve(t, {{0.0f, 0.0f}, {0.3f, 12.0f}, {0.55f, -75.0f}, {0.8f, -35.0f}, {1.2f, 0.0f}});
        const float push =
            Curve(t, {{0.0f, 0.0f}, {0.3f, -18.0f}, {0.55f, 30.0f}, {0.8f, 8.0f}, {1.2f, 0.0f}});
        for (const LimbDef& limb : rig.limbs) {
            if (limb.front) {
                // Taking the body's pitch off keeps the legs' aim independent of it: at 0.55 s the
                // limb turns -75 + 20 = -55, and the body's own -20 brings it back to -75.
                OffsetOf(pose, limb.upper).turn = Rx(reach - pitch);
                OffsetOf(pose, limb.lower).turn = Rx(-reach * 0.7f);
            } else {
                OffsetOf(pose, limb.upper).turn = Rx(push - pitch);
                OffsetOf(pose, limb.lower).turn = Rx(-push * 0.4f);
            }
        }
        // Neck and head are thrown back during the spring, then snap down together at 0.75 s for
        // the bite.
        const float neck =
            Curve(t, {{0.0f, 0.0f}, {0.3f, 10.0f}, {0.55f, -12.0f}, {0.75f, 22.0f}, {1.2f, 0.0f}});
        OffsetOf(pose, rig.neck).turn = Rx(neck);
        OffsetOf(pose, rig.head).turn =
            Rx(Curve(t, {{0.0f, 0.0f}, {0.55f, -22.0f}, {0.75f, 18.0f}, {1.2f, 0.0f}}));
        // Peaks at 0.6 s, just after the body's highest point at 0.55 s, so the tail trails the
        // leap.
        const float lash = Curve(t, {{0.0f, 0.0f}, {0.3f, 25.0f}, {0.6f, 40.0f}, {1.2f, 0.0f}});
        OffsetOf(pose, rig.tail).turn = Rx(lash);
        OffsetOf(pose, rig.tailTip).turn = Ry(20.0f * std::sin(kTwoPi * t * 2.0f));
    });
}

}  // namespace content
