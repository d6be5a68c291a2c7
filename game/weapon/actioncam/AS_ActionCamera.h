// AS_ActionCamera: the second camera that films a shot. A preset chosen by the
// bullet asks it to take over the view, fly with the bullet or watch the target,
// and slow the whole game through the global time scale; after a fixed stretch of
// real time it gives the player's view back.
#pragma once

#include <vector>

#include "engine/audio/AudioListener.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/math/Math.h"
#include "engine/render/components/Camera.h"
#include "engine/render/components/Light.h"
#include "game/weapon/actioncam/FilmedAnimal.h"

class AS_ActionPreset;

class AS_ActionCamera : public engine::Component {
public:
    // --- Editor values ---
    std::vector<engine::Ref<AS_ActionPreset>> ActionPresets;
    int PresetIndex = 0;      // used when RandomIndex is off and it is in range
    bool RandomIndex = true;  // a random preset for every shot
    float FOVTarget = 0.0f;   // degrees the field of view eases to
    // Its position becomes the look-at point every physics step.
    engine::Ref<engine::GameObject> ObjectLookAt;
    engine::Vector3 lookAtPosition{0.0f};
    engine::Vector3 LookAtOffset{0.0f};
    engine::Vector3 cameraPosition{0.0f};  // where the camera wants to be
    engine::Vector3 CameraOffset{0.0f};    // world offset when following and placing by distance
    bool Follow = false;                   // keep cameraPosition behind the look-at point
    float Length = 15.0f;                  // metres of base camera distance
    float LengthMult = 0.0f;               // every reset sets 1
    float Damping = 10.0f;          // share of the way to cameraPosition per physics step (0..1)
    float TimeDuration = 2.0f;      // real seconds the action view lasts
    float SlowTimeDuration = 2.0f;  // real seconds the slow-motion target holds
    bool InAction = false;
    bool Detected = false;         // a preset has reported a detected target for this shot
    bool HitTarget = false;        // the bullet hit a receiver in this shot
    bool CollisionEnabled = true;  // pull the camera in front of obstacles
    bool onWallCollision = false;
    int IgnoreCameraLayer = 11;   // never blocks the camera, never lifts it
    float ColliderOffset = 1.0f;  // metres added to the obstacle ray
    // Set when another system owns the time scale: the camera then drives it only
    // while a slow motion is requested.
    bool HaveAnotherTimeSytem = false;
    engine::Ref<engine::Light> SpotLight;  // on exactly while MainCamera is enabled
    engine::Ref<engine::Camera> MainCamera;
    bool cameraTemp = false;  // the other cameras are off and remembered

    // The slow motion asked for: the scale the time eases to, and whether a request
    // holds (set through the operations below; tests may reset them).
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

    // Whether the level's pause holds. While it does the camera neither moves nor
    // touches the time scale, and its real-time holds stand still.
    static bool LevelPaused();

    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void FixedUpdate() override;
    void OnDestroy() override;

    // --- Operations of the presets and bullets (durations in real seconds) ---
    // The preset for a new shot, or null when the list is empty (or holds only
    // presets that are gone). PresetIndex wins when RandomIndex is off and it is
    // a valid index; otherwise the draw is uniform.
    AS_ActionPreset* GetPresets();
    // Starts (or restarts) the action view for `duration` real seconds.
    void ActionBullet(float duration);
    // Takes over the view and turns this camera and its listener on.
    void setTarget();
    // Eases the time scale to `scale` and holds it there for `duration`.
    void Slowmotion(float scale, float duration);
    // As Slowmotion, unless `scale` is already the target.
    void SlowmotionOnce(float scale, float duration);
    // As Slowmotion, with the time scale set to `scale` at once.
    void SlowmotionNow(float scale, float duration);
    void TimeSet(float scale);
    void TimeSetNow(float scale);
    void SetLookAtPosition(const engine::Vector3& point);
    // Without blend the change is made at once instead of eased.
    void SetFOV(float target, bool blend);
    void SetPosition(const engine::Vector3& position, bool blend);
    // Places the camera Length × LengthMult behind `position` along its own view.
    void SetPositionDistance(const engine::Vector3& position, bool blend);
    void ResetFOV();
    // Ends the action of the current shot, resets its framing and gives the view back.
    void ClearTarget();
    void CameraActive();
    void CameraRestore();
    static engine::Vector3 Direction(const engine::Vector3& a, const engine::Vector3& b);
    // The animal the shot is heading for (its root, from a preset's report): until the
    // film ends the camera keeps clear of its body, never ending up inside it.
    // A preset reports the animal after placing the camera, often within a physics step
    // whose own keeping clear has run: the camera is moved clear at once, so no frame
    // is drawn from inside (a first shot's zero LengthMult puts it at the very receiver).
    void KeepClearOf(engine::GameObject& animal);
    const FilmedAnimal& filmedAnimal() const { return filmed_; }

    // --- State the presets and tests read ---
    float normalFOV() const { return fovTemp; }  // the field of view the camera started with
    // The physics step length of an unslowed game, taken when a camera starts.
    static inline float initialFixedTimeStep = 0.02f;

private:
    // The camera and the point it moves to, out of the filmed animal's clearance.
    void StayClear();
    // A camera found at the take-over and what it and its listener were doing then.
    struct RememberedView {
        engine::Ref<engine::Camera> camera;
        bool cameraEnabled = false;
        engine::Ref<engine::AudioListener> listener;
        bool listenerEnabled = false;
    };

    void UpdateTime(double now);
    // The pause is over: the clock goes back to the slow motion it interrupted.
    void ResumeTime();
    // The time scale of SlowmotionNow and TimeSetNow, kept for the resume while paused.
    void SetScaleNow(float scale);
    void HoldWhilePaused(double realSeconds);
    void MoveCamera();
    void CatchUpWithTarget();
    void cameraCollision();
    bool BlocksCamera(const engine::GameObject* hit) const;
    engine::Vector3 AboveGround(engine::Vector3 point) const;

    static inline std::vector<AS_ActionCamera*> live_;  // every constructed, undestroyed one

    double timeTemp = 0.0;      // real time the current action view started
    double slowtimeTemp = 0.0;  // real time the current slow motion started
    float lengthCast = 0.0f;
    float fovTemp = 60.0f;
    std::vector<RememberedView> views_;
    FilmedAnimal filmed_;
    bool startedTime_ = false;   // initialFixedTimeStep was taken by this camera's start
    bool wasPaused_ = false;     // the pause held last frame
    float scaleAtPause_ = 1.0f;  // the time scale the pause interrupted
    bool easingBack_ = false;    // a hold ended with another time system: back to 1 first
};
