// ReplayViewer: plays a filmed kill back. It poses the figures of the animals and
// the bullet's marker at the playing time, eased between the recorded steps, and
// places the camera: a free orbit about the bullet in flight and then the kill
// (mouse drag or right stick orbits, wheel or triggers zoom), or one of the action
// camera's five views of a shot. A timeline runs below: play / pause, slow, scrub.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/base/Rect.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/render/components/Camera.h"
#include "game/level/ShotReplay.h"

class ReplayViewer : public engine::Component {
public:
    enum class View { Orbit, BulletFollow, FastHit, HitSlow, SlowHit, Slowmotion, Count };
    static constexpr float kSpeeds[] = {1.0f, 0.25f, 0.05f};

    // Set by the scene builder: the shot, one figure per track and the bullet's marker.
    std::shared_ptr<const ShotReplay> replay;
    std::vector<engine::Ref<engine::GameObject>> figures;
    engine::Ref<engine::GameObject> bullet;
    engine::Ref<engine::Camera> camera;
    // Called when the player leaves (Escape, or B on a pad).
    std::function<void()> onLeave;

    float startAt = 0.0f;  // seconds after the trigger pull the film opens at

    // The orbit: degrees about the up axis and above the horizon, metres out.
    float yaw = 35.0f;
    float pitch = 12.0f;
    float distance = 7.0f;

    void Start() override;
    void Update() override;
    void OnGUI() override;

    // Where the playing stands; a time outside the shot is held at its ends.
    void Seek(float seconds);
    float time() const { return time_; }
    bool playing = true;
    int speedIndex = 0;
    View view = View::Orbit;

    // The film the replay scene shows when it is next built, and what leaving it does;
    // `holdAt` ≥ 0 opens it paused that many seconds in. Taken by the scene builder.
    struct Queued {
        std::shared_ptr<const ShotReplay> replay;
        std::function<void()> onLeave;
        float holdAt = -1.0f;
    };
    static void Queue(Queued film);
    static const Queued& queued();
    // Opens the replay scene (by name, "Replay") on `replay`; leaving runs `onLeave`.
    static void Watch(std::shared_ptr<const ShotReplay> replay, std::function<void()> onLeave);

    // What the camera looks at now: the bullet while it flies, then the killed animal.
    engine::Vector3 Focus() const;

private:
    void ReadInput();
    // The timeline's bar in GUI pixels (top-left origin), and a mouse press on it or
    // near it, which scrubs to where the pointer is for as long as the button is held.
    engine::Rect Timeline() const;
    bool ScrubWithMouse();
    void Pose();
    void PlaceCamera();
    engine::Vector3 BonePosition(size_t track, size_t bone) const;
    engine::Vector3 BulletAt() const;

    float time_ = 0.0f;
    bool scrubbing_ = false;  // the left button went down on the timeline and is held
    size_t sample_ = 0;       // the step at or before time_
    float blend_ = 0.0f;      // toward the next step
    int killedTrack_ = -1;
    size_t bodyBone_ = 0;  // the killed animal's bone the camera aims at
    std::vector<std::vector<engine::Transform*>> bones_;
    engine::Vector3 shotForward_{0.0f, 0.0f, 1.0f};
};
