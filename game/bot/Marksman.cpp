#include "game/bot/Marksman.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/render/components/Camera.h"
#include "engine/util/Log.h"
#include "game/core/EventManager.h"
#include "game/core/PhysicsLayersAndTags.h"
#include "game/level/DamageManager.h"
#include "game/level/Hit_Body.h"
#include "game/level/Hit_Head.h"
#include "game/level/ScoreManager.h"
#include "game/weapon/AS_Bullet.h"
#include "game/weapon/AS_Environment.h"
#include "game/weapon/AS_SniperKit.h"
#include "game/weapon/Gun.h"
#include "game/weapon/GunHanddle.h"
#include "game/weapon/look/FPSController.h"
#include "game/weapon/look/FPSInputController.h"
#include "game/weapon/look/FPSInputControllerMobile.h"

namespace {

using engine::Vector2;
using engine::Vector3;
namespace math = engine::math;

constexpr float kRescanInterval = 0.3f;   // seconds between looks over the field
constexpr float kZoomInAngle = 6.0f;      // degrees off the target at which the scope comes up
constexpr float kHoldBreathAngle = 2.0f;  // degrees off at which the breath is held
constexpr float kSteadyBreath = 0.1f;     // breath factor at which the sway has died down
constexpr float kSwitchShare = 0.6f;      // a new animal must be this much nearer to switch
constexpr float kVelocitySmoothing = 0.3f;
constexpr float kAimGain = 0.5f;        // share of the aim error the hand closes per frame
constexpr int kSettleFrames = 3;        // frames on the mark before the trigger is pulled
constexpr float kMaxFlightTime = 2.5f;  // s: bullets are gone after 3

}  // namespace

// --- Aiming maths ---------------------------------------------------------------

Marksman::Intercept Marksman::SolveIntercept(const Vector3& muzzle, const Vector3& target,
                                             const Vector3& targetVelocity, const Ballistics& b) {
    Intercept out;
    if (!(b.muzzleSpeed > 0.0f)) return out;
    const Vector3 a = b.gravity + b.wind;
    float t = math::Distance(target, muzzle) / b.muzzleSpeed;
    Vector3 need(0.0f);
    // Fixed-point iteration on the flight time: the bullet is forty to a hundred
    // times faster than any animal, so a handful of rounds settles it.
    for (int i = 0; i < 12; ++i) {
        const Vector3 meet = target + targetVelocity * (t + b.launchDelay);
        need = meet - muzzle - 0.5f * a * (t * t + t * b.step);
        const float next = math::Magnitude(need) / b.muzzleSpeed;
        const bool settled = std::abs(next - t) < 1e-7f;
        t = next;
        out.meetPoint = meet;
        if (settled) break;
    }
    if (!std::isfinite(t) || !(t > 0.0f)) return out;
    out.valid = true;
    out.direction = math::Normalize(need);
    out.flightTime = t;
    out.meetPoint = target + targetVelocity * (t + b.launchDelay);
    return out;
}

Vector2 Marksman::LookAngles(const Vector3& direction) {
    const Vector3 d = math::Normalize(direction);
    const float yaw = std::atan2(d.x, d.z) * math::kRad2Deg;
    const float pitch = std::asin(math::Clamp(d.y, -1.0f, 1.0f)) * math::kRad2Deg;
    return {yaw, pitch};
}

float Marksman::AimInput(float wanted, float pending, float maxPending, float degreesPerUnit) {
    if (!(std::abs(degreesPerUnit) > 1e-6f)) return 0.0f;
    return (math::Clamp(wanted, -maxPending, maxPending) - pending) / degreesPerUnit;
}

// --- Playing --------------------------------------------------------------------

void Marksman::UseSkill(const MarksmanSkill& skill, uint64_t seed) {
    skill_ = skill;
    ReactionTime = skill.reactionTime;
    MaxRange = skill.maxRange;
    AimForHead = skill.headShare >= 1.0f;
    // Its own stream: a seed gives the same hand every run without shifting the
    // numbers the animals and the wind draw.
    hand_.Seed(seed, 0x6d61726b);
}

bool Marksman::FindRig() {
    if (!look) look = engine::FindObjectOfType<FPSController>();
    if (!guns) guns = engine::FindObjectOfType<GunHanddle>();
    if (!scores_) scores_ = engine::FindObjectOfType<ScoreManager>();
    if (look && guns) return true;
    if (!warnedNoRig_) {
        engine::Log::Error("Marksman: no {} in the scene; the bot plays through the player "
                           "rig's look controller and weapon holder",
                           look ? "GunHanddle" : "FPSController");
        warnedNoRig_ = true;
    }
    return false;
}

void Marksman::Start() {
    if (FindRig()) {
        // The bot takes the player's place: a person's drivers would fight its hand.
        engine::GameObject& rig = look->gameObject();
        if (auto* desk = rig.GetComponent<FPSInputController>()) desk->SetEnabled(false);
        if (auto* phone = rig.GetComponent<FPSInputControllerMobile>()) phone->SetEnabled(false);
    }
    Listen();
    reactionTimer_ = ReactionTime;
}

void Marksman::Listen() {
    if (listening_ || !EventManager::Instance) return;
    EventManager& events = *EventManager::Instance;
    events.OnPigShoot.AddListener(this, [] { ++runStats.kills; });
    events.onGameCompleted.AddListener(this, [] { ++runStats.wavesCleared; });
    events.onLevelCompleted.AddListener(this, [this] {
        ++runStats.wavesCleared;
        ++runStats.levelCompleted;
        if (startedAt_ >= 0.0 && runStats.completedAfterSeconds == 0.0)
            runStats.completedAfterSeconds = engine::Time::realtimeSinceStartup() - startedAt_;
    });
    events.onGameOver.AddListener(this, [] { ++runStats.gameOvers; });
    listening_ = true;
}

void Marksman::Update() {
    // A paused game waits for its player, and so does the bot; so does a game held
    // under a full-screen ad.
    if (engine::Time::timeScale() <= 0.0f || engine::Time::held()) return;
    if (!look || !guns) {
        if (!FindRig()) return;
    }
    Listen();
    if (startedAt_ < 0.0) startedAt_ = engine::Time::realtimeSinceStartup();
    CountHits();
    CountScore();
    const float dt = engine::Time::unscaledDeltaTime();
    zoomTimer_ -= dt;
    reactionTimer_ -= dt;
    rescanTimer_ -= dt;
    const bool rescanned = rescanTimer_ <= 0.0f;
    if (rescanned) {
        Rescan();
        rescanTimer_ = kRescanInterval;
    }
    if (levelDone()) {
        look->Aim({0.0f, 0.0f});
        guns->HoldBreath(1);
        return;
    }
    if (!Alive(target_)) {
        look->Aim({0.0f, 0.0f});
        guns->HoldBreath(1);
        SwitchTo(Choose(MaxRange));
        // A lull: a careful hunter fills the magazine before the next animal comes.
        Gun* gun = guns->CurrentGun.Get();
        if (!target_.root && gun && skill_.topUpBelow > 0.0f && gun->gunState() == Gun::kReady &&
            gun->Clip < gun->ClipSize &&
            static_cast<float>(gun->Clip) < skill_.topUpBelow * static_cast<float>(gun->ClipSize))
            guns->Reload();
        return;
    }
    if (rescanned && target_.hasPoint) {
        // A much nearer animal takes precedence: it is the one that bites.
        const Target nearer = Choose(math::Distance(target_.lastPoint, Eye()) * kSwitchShare);
        if (nearer.root) {
            look->Aim({0.0f, 0.0f});
            SwitchTo(nearer);
            return;
        }
    }
    Track();
}

bool Marksman::Alive(const Target& t) const {
    return t.root && t.root->activeInHierarchy() && t.damage && t.damage->hp > 0 && t.part &&
           t.part->isActiveAndEnabled();
}

void Marksman::Rescan() {
    // Refs, not pointers: an animal may be removed before the next look around.
    seen_.clear();
    for (engine::GameObject* go : engine::GameObject::FindGameObjectsWithTag(Tags::Enemy))
        seen_.emplace_back(go);
    // Forget the dead, start watching newcomers.
    std::erase_if(watched_, [](const Watched& w) { return !w.damage; });
    for (const engine::Ref<engine::GameObject>& ref : seen_) {
        engine::GameObject* go = ref.Get();
        if (!go) continue;
        DamageManager* dm = go->GetComponent<DamageManager>();
        if (!dm) continue;
        const bool known = std::any_of(watched_.begin(), watched_.end(),
                                       [dm](const Watched& w) { return w.damage == dm; });
        if (!known) watched_.push_back({dm, dm->hp});
    }
}

void Marksman::CountHits() {
    // Only bullets hurt animals, and only this bot fires: every drop in an animal's
    // hit points is one of its hits (one bullet may strike head and body in the
    // same step; that counts once, as a head hit). A head hit does three times a
    // body hit.
    for (Watched& w : watched_) {
        if (!w.damage) continue;
        const int hp = w.damage->hp;
        const int lost = w.hp - hp;
        w.hp = hp;
        if (lost <= 0) continue;
        const bool head = bulletDamage_ > 0 && lost >= 2 * bulletDamage_;
        ++(head ? runStats.hitsHead : runStats.hitsBody);
        AnimalStats& animal = StatsOf(w.damage->gameObject());
        ++animal.hits;
        if (head) ++animal.headHits;
        if (hp <= 0) ++animal.kills;
    }
}

Marksman::AnimalStats& Marksman::StatsOf(const engine::GameObject& animal) {
    // The root carries the template's name: the kind of animal.
    std::string_view kind = animal.transform().root().gameObject().name();
    if (kind.ends_with("(Clone)")) kind.remove_suffix(7);
    for (AnimalStats& a : runStats.animals)
        if (a.kind == kind) return a;
    return runStats.animals.emplace_back(AnimalStats{.kind = std::string(kind)});
}

void Marksman::CountScore() {
    // The distance score belongs to one visit of the scene; the run's adds every visit's.
    if (!scores_) return;
    const int now = scores_->Score;
    if (now > scoreSeen_) runStats.score += now - scoreSeen_;
    scoreSeen_ = now;
}

void Marksman::DrawAimError(float distance) {
    aimErrorDrawn_ = true;
    holdBreathThisShot_ = skill_.holdBreathShare >= 1.0f || hand_.Value() < skill_.holdBreathShare;
    const float radius = skill_.AimErrorAt(distance);
    if (!(radius > 0.0f)) {
        aimError_ = Vector2(0.0f);
        return;
    }
    const glm::vec2 off = hand_.InsideUnitCircle() * radius;
    aimError_ = Vector2(off.x, off.y);
}

bool Marksman::InSight(const Vector3& from, const Vector3& point, const engine::GameObject& root) {
    const Vector3 toPoint = point - from;
    const float distance = math::Magnitude(toPoint);
    if (!(distance > 0.0f)) return false;
    engine::RaycastHit hit;
    if (!engine::Physics::Raycast(from, toPoint, hit, distance + 2.0f, AS_Bullet::ignoreWalkThru))
        return false;
    engine::Transform* t = hit.transform();
    if (!t) return false;
    if (t->IsChildOf(root.transform())) return true;
    // Another animal in the line of fire is a fine target too.
    const engine::GameObject& hitRoot = t->root().gameObject();
    return hitRoot.CompareTag(Tags::Enemy) || t->gameObject().CompareTag(Tags::Enemy);
}

Marksman::Target Marksman::Choose(float within) {
    Target best;
    if (!look->FPSCamera) return best;
    const Vector3 eye = look->FPSCamera->transform().position();
    float bestDistance = within;
    // A novice takes the first animal the eye falls on; the rest the nearest.
    const bool anyInSight = skill_.pick == MarksmanSkill::Pick::AnyInSight;
    const bool wantHead =
        skill_.headShare >= 1.0f || (skill_.headShare > 0.0f && hand_.Value() < skill_.headShare);
    for (const engine::Ref<engine::GameObject>& ref : seen_) {
        engine::GameObject* go = ref.Get();
        if (!go || !go->activeInHierarchy()) continue;
        DamageManager* dm = go->GetComponent<DamageManager>();
        if (!dm || dm->hp <= 0) continue;
        colliders_ = go->GetComponentsInChildren<engine::Collider>();
        engine::Collider* part = nullptr;
        float partScore = -1.0f;
        for (engine::Collider* c : colliders_) {
            const bool head = c->GetComponent<Hit_Head>() != nullptr;
            const bool body = c->GetComponent<Hit_Body>() != nullptr;
            if (!head && !body) continue;
            const engine::Bounds b = c->bounds();
            if (b.empty()) continue;
            // The head when asked for, else the biggest piece of torso.
            const float score = (AimForHead || wantHead) && head ? 1e9f
                                : body ? b.extents.x * b.extents.y * b.extents.z
                                       : -1.0f;
            if (score > partScore) {
                partScore = score;
                part = c;
            }
        }
        if (!part) continue;
        const Vector3 point = part->bounds().center;
        const float distance = math::Distance(eye, point);
        if (distance >= bestDistance || !InSight(eye, point, *go)) continue;
        bestDistance = distance;
        best = {};
        best.root = go;
        best.damage = dm;
        best.part = part;
        if (anyInSight) break;
    }
    return best;
}

void Marksman::SwitchTo(const Target& next) {
    target_ = next;
    reactionTimer_ = ReactionTime;
    aimErrorDrawn_ = false;
}

void Marksman::Track() {
    FPSController& view = *look;
    if (!view.FPSCamera) return;
    Gun* gun = guns->CurrentGun.Get();
    if (!gun) return;
    engine::Transform& cam = view.FPSCamera->transform();
    const Vector3 eye = cam.position();
    const float dt = engine::Time::deltaTime();

    // Where the part is and how it moves, from what the eye saw last frame.
    const engine::Bounds part = target_.part->bounds();
    const Vector3 point = part.center;
    if (target_.hasPoint && dt > 0.0f) {
        const Vector3 seen = (point - target_.lastPoint) / dt;
        target_.velocity += (seen - target_.velocity) * kVelocitySmoothing;
    }
    target_.lastPoint = point;
    target_.hasPoint = true;

    const float distance = math::Distance(eye, point);

    Ballistics ballistics;
    ballistics.gravity = engine::Physics::gravity();
    if (AS_SniperKit::Environment) ballistics.wind = AS_SniperKit::Environment->WindSpeed;
    ballistics.step = engine::Time::fixedDeltaTime();
    // The bullet is built now and first moves in the next frame.
    ballistics.launchDelay = dt;
    const Intercept shot = SolveIntercept(eye, point, target_.velocity, ballistics);
    if (!shot.valid) return;
    // The rifle adds its aim offset (thousandths, world axes) to the view's forward.
    const Vector3 wantedForward =
        math::Normalize(shot.direction - Vector3(gun->Offset.x, gun->Offset.y, 0.0f) * 0.001f);

    Vector2 now = LookAngles(cam.forward());
    now.y -= view.stunY;  // recoil wears off by itself; the hand does not chase it
    if (!aimErrorDrawn_) DrawAimError(distance);
    const Vector2 want = LookAngles(wantedForward) + aimError_;
    const Vector2 error(math::DeltaAngle(now.x, want.x), want.y - now.y);
    const float offBy = std::sqrt(error.x * error.x + error.y * error.y);
    // How fast the wanted line sweeps across the view: the animal's motion seen from here.
    if (target_.hasWant && dt > 0.0f) {
        const Vector2 sweep(math::DeltaAngle(target_.lastWant.x, want.x) / dt,
                            (want.y - target_.lastWant.y) / dt);
        target_.wantRate += (sweep - target_.wantRate) * kVelocitySmoothing;
    }
    target_.lastWant = want;
    target_.hasWant = true;

    const Vector2 pending = view.rotationTarget() - view.rotation();
    if (reactionTimer_ > 0.0f) {
        view.Aim({0.0f, 0.0f});
    } else {
        // The hand closes part of the gap each frame and keeps pace with the sweep;
        // the look's smoothing moves the view by pending / delay, so that is what to
        // leave pending for the next frame.
        const float delay = view.delayMouse > 0.0f ? view.delayMouse : 1.0f;
        const float maxPending = TurnRate * engine::Time::unscaledDeltaTime() * delay;
        const Vector2 motion = error * kAimGain + target_.wantRate * dt;
        view.Aim({AimInput(motion.x * delay, pending.x, maxPending,
                           view.sensitivityX * view.sensitivityXMult),
                  AimInput(motion.y * delay, pending.y, maxPending,
                           view.sensitivityY * view.sensitivityYMult)});
    }

    // The scope comes up once the animal is in view, deeper the farther it is.
    const int lastLevel = static_cast<int>(gun->ZoomFOVLists.size()) - 1;
    const bool reloading = gun->gunState() >= Gun::kReloadRequested;
    if (lastLevel >= 1 && !reloading && offBy < kZoomInAngle && zoomTimer_ <= 0.0f) {
        const int wanted =
            std::clamp(static_cast<int>(std::ceil(distance / MetresPerZoomLevel)), 1, lastLevel);
        if (!gun->Zooming || gun->IndexZoom < wanted) {
            guns->ZoomToggle();
            zoomTimer_ = ZoomStepInterval;
        }
    }
    const bool scoped = gun->Zooming || lastLevel < 1;
    guns->HoldBreath(scoped && holdBreathThisShot_ && offBy < kHoldBreathAngle ? 0 : 1);

    // Fire once the line is on the part, the view has come to rest and the sway has died.
    const float halfSize =
        std::max(0.02f, std::min({part.extents.x, part.extents.y, part.extents.z}));
    const float tolerance = std::atan2(halfSize * AimTolerance, distance) * math::kRad2Deg;
    target_.onTargetFrames = offBy < tolerance ? target_.onTargetFrames + 1 : 0;
    const bool steady =
        target_.onTargetFrames >= kSettleFrames && view.stunY < tolerance &&
        (!gun->Zooming || !holdBreathThisShot_ || view.breathHolderVal < kSteadyBreath);
    const bool ready = gun->gunState() == Gun::kReady && gun->AmmoIn >= 1;
    if (ready && scoped && steady && reactionTimer_ <= 0.0f && shot.flightTime < kMaxFlightTime &&
        InSight(eye, point, *target_.root))
        Fire();
}

Vector3 Marksman::Eye() const {
    return look && look->FPSCamera ? look->FPSCamera->transform().position() : Vector3(0.0f);
}

void Marksman::Fire() {
    Gun& gun = *guns->CurrentGun;
    const int ammo = gun.AmmoIn;
    const int clip = gun.Clip;
    const int state = gun.gunState();
    guns->Shoot();
    if (gun.AmmoIn == ammo && gun.Clip == clip && gun.gunState() == state) return;  // not yet
    ++runStats.shots;
    runStats.lastShotFrame = engine::Time::frameCount();
    aimErrorDrawn_ = false;  // the next shot is a new pull of the trigger
    if (bulletDamage_ == 0) {
        const std::vector<AS_Bullet*> bullets = engine::FindObjectsOfType<AS_Bullet>();
        if (!bullets.empty()) bulletDamage_ = bullets.back()->Damage;
    }
    guns->HoldBreath(1);
}
