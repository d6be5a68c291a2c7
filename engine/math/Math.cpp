/*
 * Stateless helpers for scalars, vectors and rotations, built on one another: the clamped blends
 * go through Clamp01, the angle functions through Repeat and DeltaAngle, and the direction
 * functions through Normalize. Angles cross the interface in degrees and become radians only
 * around the trigonometric calls. Degenerate input such as a zero-length direction or an empty
 * range mostly gets a fixed answer, zero or the identity, in place of a division by zero.
 */
#include "engine/math/Math.h"

#include <algorithm>
#include <cmath>

#include <glm/gtx/quaternion.hpp>

namespace engine::math {

float Clamp(float v, float lo, float hi) {
    return v < lo ? lo : (v > hi ? hi : v);
}
int Clamp(int v, int lo, int hi) {
    return v < lo ? lo : (v > hi ? hi : v);
}
float Clamp01(float v) {
    return Clamp(v, 0.0f, 1.0f);
}
float Lerp(float a, float b, float t) {
    return a + (b - a) * Clamp01(t);
}
float LerpUnclamped(float a, float b, float t) {
    // Extrapolates outside [0, 1]: from 0 to 10 at t = 1.5 this gives 15, where Lerp gives 10.
    return a + (b - a) * t;
}

float InverseLerp(float a, float b, float v) {
    if (a == b) return 0.0f;
    // Also works for a falling range: a = 10, b = 0, v = 2.5 gives -7.5 / -10 = 0.75.
    return Clamp01((v - a) / (b - a));
}

float MoveTowards(float current, float target, float maxDelta) {
    // Landing exactly on the target prevents stepping back and forth around it. A negative
    // maxDelta moves away from the target.
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + static_cast<float>(Sign(target - current)) * maxDelta;
}

float Repeat(float t, float length) {
    if (length <= 0.0f) return 0.0f;
    // floor rounds downwards, so negative input wraps up: -30 with length 360 gives 330. Clamp
    // absorbs round-off at the ends.
    return Clamp(t - std::floor(t / length) * length, 0.0f, length);
}

float PingPong(float t, float length) {
    t = Repeat(t, length * 2.0f);
    // For t = 5 and length 3, Repeat over 6 leaves 5, and 3 - |5 - 3| = 1: on the way back down.
    return length - std::fabs(t - length);
}

float DeltaAngle(float current, float target) {
    float d = Repeat(target - current, 360.0f);
    // From 10 to 350, Repeat gives 340, which becomes -20, the shorter way.
    if (d > 180.0f) d -= 360.0f;
    return d;
}

float LerpAngle(float a, float b, float t) {
    return a + DeltaAngle(a, b) * Clamp01(t);
}

float MoveTowardsAngle(float current, float target, float maxDelta) {
    float delta = DeltaAngle(current, target);
    if (-maxDelta < delta && delta < maxDelta) return target;
    // The result is not wrapped: from 355 toward 10 by at most 10, delta is 15 and the answer is
    // 365.
    return MoveTowards(current, current + delta, maxDelta);
}

// velocity is both read and written, so the caller must pass the same variable on each call for
// one motion.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                 float maxSpeed) {
    // The usual closed-form approximation of a critically damped spring.
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * deltaTime;
    float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float originalTo = target;
    float maxChange = maxSpeed * smoothTime;
    change = Clamp(change, -maxChange, maxChange);
    // The spring pulls toward a point no farther away than maxChange, which limits the speed.
    // originalTo keeps the real target for the overshoot test.
    target = current - change;
    float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * exp;
    float output = target + (change + temp) * exp;
    // True when the output has reached or passed the target in the direction of travel. It is then
    // set onto the target, which makes the new velocity 0; the max guards against a zero
    // deltaTime.
    if ((originalTo - current > 0.0f) == (output > originalTo)) {
        output = originalTo;
        velocity = (output - originalTo) / std::max(deltaTime, 1e-6f);
    }
    return output;
}

float SmoothStep(float from, float to, float t) {
    t = Clamp01(t);
    // The cubic is flat at both ends, so motion eases in and out: t = 0.25 becomes 0.15625.
    t = -2.0f * t * t * t + 3.0f * t * t;
    return to * t + from * (1.0f - t);
}

bool Approximately(float a, float b) {
    // The tolerance grows with the values, about 0.001 near 1000, and has a fixed floor so that
    // numbers close to zero can still match.
    return std::fabs(b - a) <
           std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 1.1920929e-7f * 8.0f);
}

int Sign(float v) {
    return v >= 0.0f ? 1 : -1;
}

float Magnitude(const Vector3& v) {
    return std::sqrt(glm::dot(v, v));
}
float SqrMagnitude(const Vector3& v) {
    return glm::dot(v, v);
}

Vector3 Normalize(const Vector3& v) {
    float m = Magnitude(v);
    return m > kNormalizeEpsilon ? v / m : Vector3{0.0f};
}

Vector2 Normalize(const Vector2& v) {
    float m = std::sqrt(glm::dot(v, v));
    return m > kNormalizeEpsilon ? v / m : Vector2{0.0f};
}

float Distance(const Vector3& a, const Vector3& b) {
    return Magnitude(a - b);
}
float Dot(const Vector3& a, const Vector3& b) {
    return glm::dot(a, b);
}
Vector3 Cross(const Vector3& a, const Vector3& b) {
    return glm::cross(a, b);
}
Vector3 Lerp(const Vector3& a, const Vector3& b, float t) {
    return a + (b - a) * Clamp01(t);
}

Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDistance) {
    Vector3 d = target - current;
    float m = Magnitude(d);
    // The zero test matters when maxDistance is negative, as d / m would then divide by zero.
    if (m <= maxDistance || m == 0.0f) return target;
    return current + d / m * maxDistance;
}

float Angle(const Vector3& from, const Vector3& to) {
    float denom = std::sqrt(SqrMagnitude(from) * SqrMagnitude(to));
    if (denom < 1e-15f) return 0.0f;
    // Round-off can push the cosine slightly past 1, where acos returns NaN.
    float c = Clamp(glm::dot(from, to) / denom, -1.0f, 1.0f);
    return std::acos(c) * kRad2Deg;
}

Vector3 ClampMagnitude(const Vector3& v, float maxLength) {
    float sq = SqrMagnitude(v);
    // Comparing squares saves a root for short vectors, and a zero vector never reaches the
    // division.
    if (sq > maxLength * maxLength) return v / std::sqrt(sq) * maxLength;
    return v;
}

Vector3 Project(const Vector3& v, const Vector3& onNormal) {
    float sq = SqrMagnitude(onNormal);
    if (sq < 1e-15f) return Vector3{0.0f};
    // Dividing by the squared length means onNormal need not be a unit vector: (3, 4, 0) onto (2,
    // 0, 0) gives (3, 0, 0).
    return onNormal * (glm::dot(v, onNormal) / sq);
}

Vector3 ProjectOnPlane(const Vector3& v, const Vector3& planeNormal) {
    return v - Project(v, planeNormal);
}

Vector3 Scale(const Vector3& a, const Vector3& b) {
    return a * b;
}

Quaternion LookRotation(const Vector3& forward, const Vector3& up) {
    Vector3 f = Normalize(forward);
    if (f == Vector3{0.0f}) return kIdentity;
    // Left-handed basis: right = up x forward.
    Vector3 r = glm::cross(up, f);
    if (SqrMagnitude(r) < 1e-12f) {
        // Looking straight along up: any right-angle axis will do, keep it stable.
        r = glm::cross(std::fabs(f.y) < 0.99f ? kUp : kForward, f);
    }
    r = glm::normalize(r);
    // Up is rebuilt from the other two axes, so the caller's up need not be perpendicular to
    // forward.
    Vector3 u = glm::cross(f, r);
    glm::mat3 m(r, u, f);
    return glm::normalize(glm::quat_cast(m));
}

Quaternion Euler(const Vector3& d) {
    Quaternion qx = glm::angleAxis(d.x * kDeg2Rad, kRight);
    Quaternion qy = glm::angleAxis(d.y * kDeg2Rad, kUp);
    Quaternion qz = glm::angleAxis(d.z * kDeg2Rad, kForward);
    // The rightmost factor acts first, which gives the order z, x, y. EulerAngles depends on this
    // order.
    return qy * qx * qz;
}

Quaternion Euler(float x, float y, float z) {
    return Euler(Vector3{x, y, z});
}

Vector3 EulerAngles(const Quaternion& q) {
    glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    // glm matrices are indexed column first; R takes the usual row, column order.
    auto R = [&](int row, int col) { return m[col][row]; };
    // For the order used by Euler, this element is -sin(x). The clamp keeps round-off from making
    // asin return NaN.
    float sx = Clamp(-R(1, 2), -1.0f, 1.0f);
    float x = std::asin(sx);
    float y, z;
    if (std::fabs(sx) < 0.99999f) {
        y = std::atan2(R(0, 2), R(2, 2));
        z = std::atan2(R(1, 0), R(1, 1));
    } else {
        // Gimbal lock: fold the roll into the yaw.
        y = std::atan2(-R(2, 0), R(0, 0));
        z = 0.0f;
    }
    auto wrap = [](float deg) {
        float r = Repeat(deg, 360.0f);
        // A tiny negative angle wraps to just under 360; reporting 0 keeps it from looking like a
        // full turn.
        return r >= 359.9999f ? 0.0f : r;
    };
    return {wrap(x * kRad2Deg), wrap(y * kRad2Deg), wrap(z * kRad2Deg)};
}

Quaternion AngleAxis(float degrees, const Vector3& axis) {
    Vector3 a = Normalize(axis);
    if (a == Vector3{0.0f}) return kIdentity;
    return glm::angleAxis(degrees * kDeg2Rad, a);
}

Quaternion Inverse(const Quaternion& q) {
    return glm::inverse(q);
}

Quaternion Normalize(const Quaternion& q) {
    float len = std::sqrt(glm::dot(q, q));
    if (len <= kNormalizeEpsilon) return kIdentity;
    return q / len;
}

Quaternion Lerp(const Quaternion& a, const Quaternion& b, float t) {
    t = Clamp01(t);
    // q and -q are the same rotation; a negative dot product means b's sign would lead the long
    // way round.
    Quaternion bb = glm::dot(a, b) < 0.0f ? -b : b;
    Quaternion r{a.w + (bb.w - a.w) * t, a.x + (bb.x - a.x) * t, a.y + (bb.y - a.y) * t,
                 a.z + (bb.z - a.z) * t};
    return Normalize(r);
}

Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t) {
    return glm::slerp(a, b, Clamp01(t));
}

float Angle(const Quaternion& a, const Quaternion& b) {
    float d = std::fabs(glm::dot(Normalize(a), Normalize(b)));
    d = std::min(d, 1.0f);
    // acos magnifies round-off near 1, so angles below about 0.16 degrees count as 0.
    // RotateTowards tests for that exact 0 before dividing by the angle.
    return d > 1.0f - 1e-6f ? 0.0f : std::acos(d) * 2.0f * kRad2Deg;
}

Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees) {
    float angle = Angle(from, to);
    if (angle == 0.0f) return to;
    // With 90 degrees to go and a limit of 30, t is 1/3; the min prevents overshooting.
    return Slerp(from, to, std::min(1.0f, maxDegrees / angle));
}

Quaternion FromToRotation(const Vector3& from, const Vector3& to) {
    Vector3 f = Normalize(from), t = Normalize(to);
    if (f == Vector3{0.0f} || t == Vector3{0.0f}) return kIdentity;
    return glm::rotation(f, t);
}

Matrix4 TRS(const Vector3& t, const Quaternion& r, const Vector3& s) {
    Matrix4 m = glm::mat4_cast(r);
    // Scaling the columns applies the scale along the object's own axes, before the rotation.
    m[0] *= s.x;
    m[1] *= s.y;
    m[2] *= s.z;
    m[3] = Vector4(t, 1.0f);
    return m;
}

}  // namespace engine::math
