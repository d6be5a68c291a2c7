// Marksman: a bot that plays the hunt like a good player, through the same look and
// weapon operations a person's input reaches. It picks the nearest live animal it
// can see, turns the view onto it at a human turn rate, zooms, holds its breath,
// leads the target for its motion, bullet drop and wind, fires and waits for the
// bolt. Any scene with a player rig can carry it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Ref.h"
#include "engine/math/Math.h"
#include "game/bot/MarksmanSkill.h"

class DamageManager;
class FPSController;
class GunHanddle;
class ScoreManager;
namespace engine {
class Collider;
}

class Marksman : public engine::Component {
public:
    // Hits and kills on one kind of animal (the template's name: "Lion", "Hyena"...).
    struct AnimalStats {
        std::string kind;
        int hits = 0;
        int headHits = 0;
        int kills = 0;
    };
    // What the bot did and what the level did to it.
    struct Stats {
        int shots = 0;
        int hitsBody = 0;
        int hitsHead = 0;
        int kills = 0;
        int wavesCleared = 0;  // waves cleared, the last one included
        int levelCompleted = 0;
        int gameOvers = 0;
        uint64_t lastShotFrame = 0;  // Time::frameCount() of the latest shot; 0 before any
        // Unscaled seconds from the first hunting frame to the level's completion; 0 before.
        double completedAfterSeconds = 0.0;
        int score = 0;                     // distance score over every visit of the hunting scene
        std::vector<AnimalStats> animals;  // in the order first hit
    };
    // The run's totals, kept class-wide so a reloaded scene's marksman adds to them.
    static Stats runStats;

    // --- Editor values ---
    engine::Ref<FPSController> look;   // found in the scene when unset
    engine::Ref<GunHanddle> guns;      // found in the scene when unset
    float TurnRate = 240.0f;           // degrees per second at most, like a quick wrist
    float ReactionTime = 0.25f;        // seconds between seeing a new target and moving
    float ZoomStepInterval = 0.12f;    // seconds between two presses of the zoom
    float MetresPerZoomLevel = 45.0f;  // one zoom level deeper per this much range
    // Fires when the shot line lies within this share of the target part's half size.
    float AimTolerance = 0.35f;
    float MaxRange = 450.0f;  // metres; farther animals wait until they come closer
    bool AimForHead = true;   // the head (three times the damage), else the middle of the torso

    // Plays as `skill` from now on (reaction time, range and aim from its row);
    // `seed` makes its hand's errors repeat from one run to the next.
    void UseSkill(const MarksmanSkill& skill, uint64_t seed);
    const MarksmanSkill& skill() const { return skill_; }

    void Start() override;
    void Update() override;

    // True once the level has been completed: nothing is left to shoot.
    bool levelDone() const { return runStats.levelCompleted > 0; }

    // --- Aiming maths (pure, for tests) ---
    struct Ballistics {
        float muzzleSpeed = 790.0f;                   // m/s
        engine::Vector3 gravity{0.0f, -9.81f, 0.0f};  // m/s²
        engine::Vector3 wind{0.0f};                   // m/s², added to the velocity every step
        float step = 0.02f;                           // physics step, s: the integration's grain
        float launchDelay = 0.0f;                     // s between the trigger and the first step
    };
    struct Intercept {
        bool valid = false;
        engine::Vector3 direction{0.0f, 0.0f, 1.0f};  // unit launch direction
        float flightTime = 0.0f;                      // s from launch to the meeting
        engine::Vector3 meetPoint{0.0f};              // where bullet and target meet
    };
    // Where to send a bullet from `muzzle` so that it meets a target now at `target`
    // moving at `targetVelocity`. The bullet path is the stepped one the physics
    // world flies: x(t) = x0 + v0·t + ½·a·(t² + t·step), with a = gravity + wind.
    static Intercept SolveIntercept(const engine::Vector3& muzzle, const engine::Vector3& target,
                                    const engine::Vector3& targetVelocity, const Ballistics& b);
    // Yaw (degrees, positive towards +x from +z) and pitch (degrees, positive up) of
    // a direction, as the look counts them.
    static engine::Vector2 LookAngles(const engine::Vector3& direction);
    // One frame of a hand on the mouse: the look input that leaves `wanted` degrees
    // waiting in the look's smoothing (at most `maxPending`, which caps the turn
    // rate). `pending` is what already waits there; `degreesPerUnit` is
    // sensitivity × multiplier.
    static float AimInput(float wanted, float pending, float maxPending, float degreesPerUnit);
    // A rifle's line from `from` to `point` first meets `root` (or another animal): the
    // animal is in sight there and a shot could reach it.
    static bool InSight(const engine::Vector3& from, const engine::Vector3& point,
                        const engine::GameObject& root);

private:
    struct Watched {
        engine::Ref<DamageManager> damage;
        int hp = 0;
    };
    struct Target {
        engine::Ref<engine::GameObject> root;
        engine::Ref<DamageManager> damage;
        engine::Ref<engine::Collider> part;  // the collider aimed at
        engine::Vector3 lastPoint{0.0f};
        engine::Vector3 velocity{0.0f};
        bool hasPoint = false;
        engine::Vector2 lastWant{0.0f};  // yaw and pitch the shot wanted last frame
        engine::Vector2 wantRate{0.0f};  // how fast they change, degrees per second
        bool hasWant = false;
        int onTargetFrames = 0;
    };

    bool FindRig();
    void CountScore();
    void DrawAimError(float distance);
    AnimalStats& StatsOf(const engine::GameObject& animal);
    void Listen();
    void Rescan();
    void CountHits();
    bool Alive(const Target& t) const;
    // The nearest live animal in sight closer than `within` metres, or none.
    Target Choose(float within);
    void SwitchTo(const Target& next);
    engine::Vector3 Eye() const;
    void Track();
    void Fire();

    Target target_;
    std::vector<Watched> watched_;
    std::vector<engine::Ref<engine::GameObject>> seen_;  // the animals of the latest look around
    std::vector<engine::Collider*> colliders_;
    float rescanTimer_ = 0.0f;
    float reactionTimer_ = 0.0f;
    float zoomTimer_ = 0.0f;
    int bulletDamage_ = 0;  // of the rifle's bullets, read from the first one fired
    MarksmanSkill skill_ = MarksmanSkill::Expert();
    engine::RandomGenerator hand_;    // the skill's errors; the game's own numbers stay untouched
    engine::Vector2 aimError_{0.0f};  // degrees (yaw, pitch) the hand is off for this shot
    bool aimErrorDrawn_ = false;
    bool holdBreathThisShot_ = true;
    engine::Ref<ScoreManager> scores_;
    int scoreSeen_ = 0;
    double startedAt_ = -1.0;  // unscaled clock of the first frame
    bool listening_ = false;
    bool warnedNoRig_ = false;
};

inline Marksman::Stats Marksman::runStats{};
