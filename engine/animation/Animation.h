// Animation: the clip player of an object. Plays named clips, cross-fades between
// them, queues one after the others, and poses the bones below its object (found
// by path and cached) from the weighted blend of its playing states. Time is scaled
// game time; AnimationSubsystem samples between Update and LateUpdate, so LateUpdate
// sees this frame's pose.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/AnimationClip.h"
#include "engine/animation/AnimationState.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {

class Transform;

// Whether an animation runs when nothing shows it. Headless runs have no renderers
// to ask, and the renderer does not report visibility back yet, so BasedOnRenderers
// animates always, like AlwaysAnimate.
enum class AnimationCullingType : uint8_t { AlwaysAnimate, BasedOnRenderers };

class Animation : public Component {
public:
    // --- Editor fields --------------------------------------------------------
    // The default clip: played by Play() and, with playAutomatically, on enable.
    AnimationClipPtr clip;
    bool playAutomatically = true;
    AnimationCullingType cullingType = AnimationCullingType::BasedOnRenderers;

    // --- Clips ----------------------------------------------------------------
    // Adds (or replaces) a clip under its own name or `name`; the default clip is
    // added on first use.
    void AddClip(const AnimationClipPtr& clip);
    void AddClip(const AnimationClipPtr& clip, std::string_view name);
    void RemoveClip(std::string_view name);
    bool HasClip(std::string_view name) const { return GetState(name) != nullptr; }
    AnimationClipPtr GetClip(std::string_view name) const;
    int clipCount() const { return static_cast<int>(states_.size()); }
    // The state of a clip, or null; valid while the clip stays in the player.
    AnimationState* GetState(std::string_view name) const;
    AnimationState* operator[](std::string_view name) const { return GetState(name); }

    // --- Playback -------------------------------------------------------------
    // Plays the clip at full weight and stops all others at once. A clip already
    // playing goes on from where it is (Stop first to restart it). False when there
    // is no clip of that name (with a log line).
    bool Play();
    bool Play(std::string_view name);
    // Fades `name` in and every other playing clip out, linearly over fadeLength
    // seconds; faded-out clips stop. Calling it again while the fade runs keeps it.
    void CrossFade(std::string_view name, float fadeLength = 0.3f);
    // Plays `name` once every clip playing now has ended (at once when none is).
    void PlayQueued(std::string_view name);
    void Stop();
    void Stop(std::string_view name);
    void Rewind(std::string_view name);
    bool IsPlaying(std::string_view name) const;
    bool isPlaying() const;

    // --- Frame (AnimationSubsystem) -------------------------------------------
    // Advances the states by `dt` scaled seconds and poses the bones.
    void Advance(float dt);
    // Poses the bones from the states' current times without advancing.
    void Sample();

    void OnEnable() override;
    void Start() override;
    void OnDisable() override;

private:
    struct Bone {
        Ref<Transform> transform;
        Vector3 position{0.0f};
        float positionWeight = 0.0f;
        Vector4 rotation{0.0f};
        float rotationWeight = 0.0f;
        Vector3 scale{0.0f};
        float scaleWeight = 0.0f;
    };

    AnimationState& StateFor(const AnimationClipPtr& clip, std::string_view name);
    AnimationState* Require(std::string_view name, const char* what);
    void StopState(AnimationState& s);
    void StartState(AnimationState& s);
    void ResolveBones(AnimationState& s);

    std::vector<std::unique_ptr<AnimationState>> states_;
    std::vector<std::string> queue_;
    std::vector<Bone> bones_;
};

}  // namespace engine
