// The marksman's aiming maths against an independent, stepped flight of the bullet.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "game/bot/Marksman.h"

namespace {

using engine::Vector3;
namespace math = engine::math;

// Flies a bullet the way the physics world does for `seconds`: each step the wind
// is added to the velocity, then gravity, then the position moves by the new
// velocity; within a step it moves straight (as the hit sweep sees it).
Vector3 Fly(const Vector3& from, const Vector3& direction, const Marksman::Ballistics& b,
            float seconds) {
    Vector3 p = from;
    Vector3 v = math::Normalize(direction) * b.muzzleSpeed;
    for (float t = 0.0f; t < seconds; t += b.step) {
        v += b.wind * b.step;
        v += b.gravity * b.step;
        p += v * std::min(b.step, seconds - t);
    }
    return p;
}

}  // namespace

TEST(MarksmanAim, InterceptMeetsTheTargetOnTheSteppedPath) {
    struct Case {
        const char* name;
        Vector3 target;
        Vector3 velocity;
        Vector3 wind;
        float delay;
    };
    const Case cases[] = {
        {"standing near", {0, 0, 40}, {0, 0, 0}, {0, 0, 0}, 0.0f},
        {"crossing", {0, 1, 120}, {8, 0, 0}, {0, 0, 0}, 1.0f / 60.0f},
        {"charging", {30, -2, 90}, {-3, 0, -9}, {0.6f, 0, 0.15f}, 1.0f / 60.0f},
        {"far in a crosswind", {-200, 10, 300}, {2, 0, 5}, {3, 0, 0}, 1.0f / 30.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Marksman::Ballistics b;
        b.wind = c.wind;
        b.launchDelay = c.delay;
        const Vector3 muzzle(0.0f, 1.8f, 0.0f);
        const Marksman::Intercept shot = Marksman::SolveIntercept(muzzle, c.target, c.velocity, b);
        ASSERT_TRUE(shot.valid);
        EXPECT_NEAR(math::Magnitude(shot.direction), 1.0f, 1e-5f);
        const Vector3 bullet = Fly(muzzle, shot.direction, b, shot.flightTime);
        const Vector3 animal = c.target + c.velocity * (shot.flightTime + c.delay);
        EXPECT_LT(math::Distance(bullet, animal), 0.01f);
        EXPECT_LT(math::Distance(shot.meetPoint, animal), 1e-3f);
        // Drop is allowed for: the shot goes out above the line to the meeting point.
        const Vector3 line = math::Normalize(shot.meetPoint - muzzle);
        EXPECT_GT(shot.direction.y, line.y);
    }
}

TEST(MarksmanAim, WithoutGravityOrMotionTheShotGoesStraightAtTheTarget) {
    Marksman::Ballistics b;
    b.gravity = Vector3(0.0f);
    const Marksman::Intercept shot =
        Marksman::SolveIntercept({0, 0, 0}, {30, 0, 40}, Vector3(0.0f), b);
    ASSERT_TRUE(shot.valid);
    EXPECT_NEAR(shot.direction.x, 0.6f, 1e-6f);
    EXPECT_NEAR(shot.direction.z, 0.8f, 1e-6f);
    EXPECT_NEAR(shot.flightTime, 50.0f / 790.0f, 1e-7f);
}

TEST(MarksmanAim, NoMuzzleSpeedOrNoDistanceGivesNoSolution) {
    Marksman::Ballistics still;
    still.muzzleSpeed = 0.0f;
    EXPECT_FALSE(Marksman::SolveIntercept({0, 0, 0}, {0, 0, 50}, Vector3(0.0f), still).valid);
    Marksman::Ballistics b;
    b.gravity = Vector3(0.0f);
    EXPECT_FALSE(Marksman::SolveIntercept({1, 2, 3}, {1, 2, 3}, Vector3(0.0f), b).valid);
}

TEST(MarksmanAim, LookAnglesCountYawTowardsTheRightAndPitchUp) {
    struct Case {
        Vector3 direction;
        float yaw, pitch;
    };
    const Case cases[] = {
        {{0, 0, 1}, 0, 0},    {{1, 0, 0}, 90, 0},   {{-1, 0, 0}, -90, 0}, {{0, 1, 1}, 0, 45},
        {{0, -1, 1}, 0, -45}, {{0, 0, -1}, 180, 0}, {{0, 0, 5}, 0, 0},
    };
    for (const Case& c : cases) {
        const engine::Vector2 a = Marksman::LookAngles(c.direction);
        EXPECT_NEAR(a.x, c.yaw, 1e-4f) << c.direction.x << "," << c.direction.y;
        EXPECT_NEAR(a.y, c.pitch, 1e-4f) << c.direction.x << "," << c.direction.y;
    }
}

TEST(MarksmanAim, AimInputCapsWhatWaitsInTheSmoothing) {
    // 15 degrees per unit: a 3 degree error with nothing pending needs 0.2 units.
    EXPECT_FLOAT_EQ(Marksman::AimInput(3.0f, 0.0f, 10.0f, 15.0f), 0.2f);
    // A big error only fills the smoothing up to the cap...
    EXPECT_FLOAT_EQ(Marksman::AimInput(90.0f, 0.0f, 12.0f, 15.0f), 0.8f);
    // ...and nothing more while the cap is still waiting.
    EXPECT_FLOAT_EQ(Marksman::AimInput(90.0f, 12.0f, 12.0f, 15.0f), 0.0f);
    // Overshoot is taken back.
    EXPECT_FLOAT_EQ(Marksman::AimInput(1.0f, 4.0f, 12.0f, 15.0f), -0.2f);
    EXPECT_FLOAT_EQ(Marksman::AimInput(-30.0f, 0.0f, 6.0f, 3.0f), -2.0f);
    EXPECT_EQ(Marksman::AimInput(5.0f, 0.0f, 6.0f, 0.0f), 0.0f);
}
