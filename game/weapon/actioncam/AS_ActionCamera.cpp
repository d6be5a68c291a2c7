#include "game/weapon/actioncam/AS_ActionCamera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "game/core/EventManager.h"
#include "game/level/UIEvents.h"
#include "game/weapon/AS_BulletHiter.h"
#include "game/weapon/actioncam/AS_ActionPreset.h"

namespace {
namespace math = engine::math;
using engine::Time;
using engine::Vector3;

double Now() {
    return Time::realtimeSinceStartup();
}

// Time scale and physics step move together, so the number of physics steps per
// real second (and with it the smoothness of the bullet's flight) stays the same.
void ApplyTimeScale(float scale, float normalStep) {
    Time::SetTimeScale(scale);
    Time::SetFixedDeltaTime(normalStep * Time::timeScale());
}
}  // namespace

AS_ActionCamera::AS_ActionCamera() {
    live_.push_back(this);
}

AS_ActionCamera::~AS_ActionCamera() {
    std::erase(live_, this);
}

AS_ActionCamera* AS_ActionCamera::Current() {
    if (live_.empty()) return nullptr;
    if (live_.size() == 1) {
        // Alone, it is what the search would return, if the search could see it.
        AS_ActionCamera* only = live_.front();
        const engine::GameObject& go = only->gameObject();
        const bool visible = &go.world() == &engine::Engine::Current().world() &&
                             go.activeInHierarchy() && !go.destroyRequested() &&
                             !only->destroyRequested();
        return visible ? only : nullptr;
    }
    return engine::FindObjectOfType<AS_ActionCamera>();
}

bool AS_ActionCamera::LevelPaused() {
    // The HUD's pause, and any other hold of the clock at 0 (a full-screen ad): the
    // camera itself never eases to 0, so a zero scale is always someone's pause.
    return UIEvents::IsPaused() || Time::timeScale() <= 0.0f;
}

// --- Lifecycle -----------------------------------------------------------------

void AS_ActionCamera::Start() {
    for (auto& preset : ActionPresets)
        if (preset) preset->Initialize();
    if (auto* cam = GetComponent<engine::Camera>()) {
        fovTemp = cam->fieldOfView;
        MainCamera = cam;
    }
    // A zero field of view cannot be drawn; until a shot sets one, keep the camera's own.
    if (FOVTarget <= 0.0f) FOVTarget = fovTemp;
    initialFixedTimeStep = Time::fixedDeltaTime();
    startedTime_ = true;
    cameraPosition = transform().position();
    // Resume sets the clock to 1; a slow motion it interrupted must be back before the
    // next physics step, not one frame (and a hundred metres of bullet) later.
    if (EventManager::Instance)
        EventManager::Instance->onGameStart.AddListener(this, [this] {
            if (!LevelPaused()) ResumeTime();
        });
}

void AS_ActionCamera::Update() {
    const double now = Now();
    if (LevelPaused()) {
        HoldWhilePaused(Time::unscaledDeltaTime());
        wasPaused_ = true;
    } else {
        // A pause that ended without a resume of the level (a full-screen ad).
        if (wasPaused_) ResumeTime();
        UpdateTime(now);
        scaleAtPause_ = Time::timeScale();
    }
    if (now >= timeTemp + TimeDuration) ClearTarget();
}

void AS_ActionCamera::LateUpdate() {
    // After every Update of the frame, so a camera switched on by someone else this
    // frame is off again before anything is drawn.
    if (cameraTemp) {
        for (const RememberedView& view : views_)
            if (view.camera && view.camera != MainCamera && view.camera->enabled())
                view.camera->SetEnabled(false);
    }
    if (MainCamera && SpotLight) SpotLight->SetEnabled(MainCamera->enabled());
    if (!LevelPaused()) CatchUpWithTarget();
}

void AS_ActionCamera::CatchUpWithTarget() {
    // The physics step frames the shot from where the bullet was before it moved:
    // at half speed a bullet covers 8 m a step, and a camera riding 3 m from it would
    // draw it far out of the picture. Just before drawing, the framing the step chose
    // is carried along to where the object is now.
    if (!InAction || !Follow || !ObjectLookAt) return;
    const Vector3 now = ObjectLookAt->transform().position();
    const Vector3 moved = now - lookAtPosition;
    lookAtPosition = now;
    cameraPosition += moved;
    engine::Transform& t = transform();
    t.SetPosition(t.position() + moved);
    // Carried along with a bullet that reaches the animal, the camera would ride into
    // it until the next step pushed it out: that frame is drawn too.
    StayClear();
    const Vector3 aim = now + LookAtOffset;
    if (math::SqrMagnitude(aim - t.position()) > 1e-8f) t.LookAt(aim);
}

void AS_ActionCamera::FixedUpdate() {
    if (LevelPaused()) return;
    MoveCamera();
}

void AS_ActionCamera::OnDestroy() {
    // Leaving the scene (or losing the camera) in the middle of a slow motion must
    // not carry the slowed clock into whatever comes next. A pause that still holds
    // belongs to the level and is left alone.
    if (startedTime_) {
        if (LevelPaused())
            Time::SetFixedDeltaTime(initialFixedTimeStep);
        else
            ApplyTimeScale(1.0f, initialFixedTimeStep);
    }
    CameraRestore();
}

// --- Time ----------------------------------------------------------------------

void AS_ActionCamera::ResumeTime() {
    wasPaused_ = false;
    // The pause ended and set the time scale back to 1: the slow motion goes on at
    // the scale the pause interrupted (or the one asked for during it).
    if (timeSetByASK) ApplyTimeScale(scaleAtPause_, initialFixedTimeStep);
}

void AS_ActionCamera::UpdateTime(double now) {
    // With another time system the camera lets go of the clock once a slow motion is
    // over, but only after it has brought it back to full speed.
    if (!timeSetByASK && HaveAnotherTimeSytem && !easingBack_) return;
    const float scale = Time::timeScale();
    float eased = scale + (timeScaleTarget - scale) * 0.5f;
    if (easingBack_ && !timeSetByASK && std::abs(timeScaleTarget - eased) < 1e-6f) {
        eased = timeScaleTarget;
        easingBack_ = false;
    }
    ApplyTimeScale(eased, initialFixedTimeStep);
    if (now >= slowtimeTemp + SlowTimeDuration) {
        if (timeSetByASK) easingBack_ = HaveAnotherTimeSytem;
        timeScaleTarget = 1.0f;
        timeSetByASK = false;
    }
}

void AS_ActionCamera::HoldWhilePaused(double realSeconds) {
    // Both holds count real time; moving their start on by the paused time makes
    // the action and the slow motion resume exactly where the pause found them.
    if (InAction) timeTemp += realSeconds;
    if (timeSetByASK) slowtimeTemp += realSeconds;
}

void AS_ActionCamera::ActionBullet(float duration) {
    TimeDuration = duration;
    timeTemp = Now();
    CollisionEnabled = true;
    setTarget();
}

void AS_ActionCamera::setTarget() {
    InAction = true;
    CameraActive();
    if (MainCamera) MainCamera->SetEnabled(true);
    if (auto* listener = GetComponent<engine::AudioListener>()) listener->SetEnabled(true);
}

void AS_ActionCamera::Slowmotion(float scale, float duration) {
    timeScaleTarget = scale;
    timeSetByASK = true;
    SlowTimeDuration = duration;
    slowtimeTemp = Now();
}

void AS_ActionCamera::SlowmotionOnce(float scale, float duration) {
    if (timeScaleTarget != scale) Slowmotion(scale, duration);
}

void AS_ActionCamera::SlowmotionNow(float scale, float duration) {
    Slowmotion(scale, duration);
    SetScaleNow(scale);
}

void AS_ActionCamera::TimeSet(float scale) {
    timeSetByASK = true;
    timeScaleTarget = scale;
}

void AS_ActionCamera::TimeSetNow(float scale) {
    TimeSet(scale);
    SetScaleNow(scale);
}

void AS_ActionCamera::SetScaleNow(float scale) {
    // Asked for during a pause (a bullet whose first frame falls inside it), the scale
    // waits for the resume as the holds do: now it would let the physics step run.
    if (LevelPaused())
        scaleAtPause_ = scale;
    else
        ApplyTimeScale(scale, initialFixedTimeStep);
}

// --- Framing -------------------------------------------------------------------

void AS_ActionCamera::SetLookAtPosition(const Vector3& point) {
    ObjectLookAt.Reset();
    lookAtPosition = point;
}

void AS_ActionCamera::SetFOV(float target, bool blend) {
    FOVTarget = target;
    if (!blend && MainCamera) MainCamera->fieldOfView = target;
}

void AS_ActionCamera::SetPosition(const Vector3& position, bool blend) {
    cameraPosition = position;
    if (!blend) transform().SetPosition(position);
    StayClear();
}

void AS_ActionCamera::KeepClearOf(engine::GameObject& animal) {
    filmed_.Watch(animal);
    StayClear();
}

void AS_ActionCamera::StayClear() {
    if (!filmed_.watching()) return;
    cameraPosition = filmed_.KeepClear(cameraPosition);
    engine::Transform& t = transform();
    const Vector3 at = t.position();
    const Vector3 clear = filmed_.KeepClear(at);
    if (clear == at) return;
    t.SetPosition(clear);
    // Moved out, it still faces what it films in the frame drawn before the next step.
    const Vector3 aim = lookAtPosition + LookAtOffset;
    if (math::SqrMagnitude(aim - clear) > 1e-8f) t.LookAt(aim);
}

void AS_ActionCamera::SetPositionDistance(const Vector3& position, bool blend) {
    lengthCast = Length * LengthMult;
    SetPosition(position + (CameraOffset - transform().forward()) * lengthCast, blend);
}

void AS_ActionCamera::ResetFOV() {
    FOVTarget = fovTemp;
}

void AS_ActionCamera::ClearTarget() {
    Follow = false;
    InAction = false;
    Detected = false;
    HitTarget = false;
    ObjectLookAt.Reset();
    LengthMult = 1.0f;
    lengthCast = 0.0f;
    LookAtOffset = Vector3(0.0f);
    CameraOffset = Vector3(0.0f);
    FOVTarget = fovTemp;
    filmed_.Forget();
    CameraRestore();
}

Vector3 AS_ActionCamera::Direction(const Vector3& a, const Vector3& b) {
    return math::Normalize(a - b);
}

// --- The view ------------------------------------------------------------------

void AS_ActionCamera::CameraActive() {
    if (cameraTemp) return;
    const std::vector<engine::Camera*> cameras = engine::FindObjectsOfType<engine::Camera>();
    views_.clear();
    views_.reserve(cameras.size());
    for (engine::Camera* cam : cameras) {
        RememberedView view;
        view.camera = cam;
        view.cameraEnabled = cam->enabled();
        if (auto* listener = cam->GetComponent<engine::AudioListener>()) {
            view.listener = listener;
            view.listenerEnabled = listener->enabled();
            listener->SetEnabled(false);
        }
        cam->SetEnabled(false);
        views_.push_back(view);
    }
    cameraTemp = true;
}

void AS_ActionCamera::CameraRestore() {
    if (!cameraTemp) return;
    cameraTemp = false;
    // Each camera gets back what it had, found by identity: one created during the
    // action is left as its maker set it, one destroyed meanwhile is skipped, and
    // the player's view can never be left off by a change in the camera count.
    for (const RememberedView& view : views_) {
        if (view.camera && !view.camera->gameObject().destroyRequested())
            view.camera->SetEnabled(view.cameraEnabled);
        if (view.listener && !view.listener->gameObject().destroyRequested())
            view.listener->SetEnabled(view.listenerEnabled);
    }
    views_.clear();
}

// --- Per physics step ------------------------------------------------------------

void AS_ActionCamera::MoveCamera() {
    engine::Transform& t = transform();
    if (onWallCollision) {
        // The pulled-in point lies on the obstacle's surface; on a slope that is the
        // ground itself, and a camera there sees the level cut in half. The ground
        // rule holds for it too: at least a metre above what lies below.
        cameraPosition = AboveGround(lookAtPosition - t.forward() * lengthCast);
        t.SetPosition(cameraPosition);
    } else {
        t.SetPosition(math::Lerp(t.position(), cameraPosition, math::Clamp01(Damping)));
    }
    // Wherever the preset asked to stand (the hit point, a few metres behind the
    // bullet), never inside the animal nor brushing its coat.
    StayClear();
    if (MainCamera)
        MainCamera->fieldOfView =
            math::Lerp(MainCamera->fieldOfView, FOVTarget, math::Clamp01(Time::timeScale() * 0.5f));
    const Vector3 aim = lookAtPosition + LookAtOffset;
    // Looking at the point the camera stands on has no direction; keep the last one.
    if (math::SqrMagnitude(aim - t.position()) > 1e-8f) t.LookAt(aim);

    if (ObjectLookAt) lookAtPosition = ObjectLookAt->transform().position();
    if (Follow) cameraPosition = CameraOffset + lookAtPosition - t.forward() * lengthCast;
    lengthCast = Length * LengthMult;
    cameraCollision();
}

Vector3 AS_ActionCamera::AboveGround(Vector3 point) const {
    // Cast from a hair above, so a point exactly on the ground still finds it.
    constexpr float kLift = 0.05f;
    engine::RaycastHit hit;
    if (engine::Physics::Raycast(point + math::kUp * kLift, math::kDown, hit, 1.0f + kLift) &&
        BlocksCamera(hit.gameObject()))
        point.y = std::max(point.y, hit.point.y + 1.0f);
    return point;
}

bool AS_ActionCamera::BlocksCamera(const engine::GameObject* hit) const {
    return hit && hit != &gameObject() && hit->layer() != IgnoreCameraLayer;
}

void AS_ActionCamera::cameraCollision() {
    onWallCollision = false;
    engine::Transform& t = transform();
    const Vector3 aim = lookAtPosition + LookAtOffset;
    float distance = math::Distance(t.position(), aim);
    if (distance <= 0.0f) distance = 0.01f;
    distance = std::min(distance, Length);
    if (InAction) {
        engine::RaycastHit hit;
        if (engine::Physics::Raycast(aim, -t.forward(), hit, distance + ColliderOffset)) {
            const engine::GameObject* go = hit.gameObject();
            // An animal never pushes the camera in front of itself: it is what is filmed.
            if (BlocksCamera(go) && !go->GetComponent<AS_BulletHiter>()) {
                lengthCast = hit.distance;
                onWallCollision = true;
            }
        }
        if (engine::Physics::Raycast(t.position(), math::kDown, hit, 1.0f) &&
            BlocksCamera(hit.gameObject()))
            cameraPosition.y = std::max(cameraPosition.y, hit.point.y + 1.0f);
    }
    if (!CollisionEnabled) onWallCollision = false;
}

AS_ActionPreset* AS_ActionCamera::GetPresets() {
    if (ActionPresets.empty()) return nullptr;
    const int count = static_cast<int>(ActionPresets.size());
    int index = engine::Random::Range(0, count);
    if (!RandomIndex && PresetIndex >= 0 && PresetIndex < count) index = PresetIndex;
    return ActionPresets[static_cast<size_t>(index)].Get();
}
