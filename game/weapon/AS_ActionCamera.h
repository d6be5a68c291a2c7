// AS_ActionCamera: the second camera that films a shot. This is its shot-facing
// core: the preset list a bullet draws from and the per-shot flags the presets
// keep. Taking over the view, following the bullet and slow motion build on it.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/math/Math.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"

class AS_ActionPreset;

class AS_ActionCamera : public engine::Component {
public:
    // --- Editor values ---
    std::vector<engine::Ref<AS_ActionPreset>> ActionPresets;
    int PresetIndex = 0;      // used when RandomIndex is off and it is in range
    bool RandomIndex = true;  // a random preset for every shot
    float FOVTarget = 0.0f;   // degrees
    engine::Ref<engine::GameObject> ObjectLookAt;
    engine::Vector3 lookAtPosition{0.0f};
    engine::Vector3 LookAtOffset{0.0f};
    engine::Vector3 cameraPosition{0.0f};
    engine::Vector3 CameraOffset{0.0f};
    bool Follow = false;
    float Length = 15.0f;     // metres
    float LengthMult = 0.0f;  // every reset sets 1
    float Damping = 10.0f;
    float TimeDuration = 2.0f;      // real seconds
    float SlowTimeDuration = 2.0f;  // real seconds
    bool InAction = false;
    bool Detected = false;   // a preset has reported a detected target for this shot
    bool HitTarget = false;  // the bullet hit a receiver in this shot
    bool CollisionEnabled = true;
    bool onWallCollision = false;
    int IgnoreCameraLayer = 11;
    float ColliderOffset = 1.0f;
    bool HaveAnotherTimeSytem = false;
    engine::Ref<engine::Light> SpotLight;
    engine::Ref<engine::Camera> MainCamera;
    bool cameraTemp = false;

    // Written by the presets.
    float timeScaleTarget = 1.0f;
    bool timeSetByASK = false;

    AS_ActionCamera();
    ~AS_ActionCamera() override;
    AS_ActionCamera(const AS_ActionCamera&) = delete;
    AS_ActionCamera& operator=(const AS_ActionCamera&) = delete;

    // The camera a new shot reports to: the one FindObjectOfType would find. Every
    // bullet asks, and most scenes have no action camera at all, so this answers
    // without searching the world unless more than one is alive.
    static AS_ActionCamera* Current();

    void Start() override;

    // The preset for a new shot, or null when the list is empty (or holds only
    // presets that are gone). PresetIndex wins when RandomIndex is off and it is
    // a valid index; otherwise the draw is uniform.
    AS_ActionPreset* GetPresets();
    // Ends the action of the current shot and resets its framing.
    void ClearTarget();

private:
    static inline std::vector<AS_ActionCamera*> live_;  // every constructed, undestroyed one

    float lengthCast = 0.0f;
    float fovTemp = 60.0f;
};
