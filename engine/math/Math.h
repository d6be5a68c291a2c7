// Math helpers on glm with the engine's conventions: left-handed, +x right, +y up,
// +z forward; metres and degrees; Euler angles apply z, then x, then y.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;
using Quaternion = glm::quat;
using Matrix4 = glm::mat4;

namespace math {

inline constexpr float kPi = 3.14159265358979323846f;
inline constexpr float kDeg2Rad = kPi / 180.0f;
inline constexpr float kRad2Deg = 180.0f / kPi;
// Lengths at or below this are treated as zero when normalising, so a
// direction is never built from round-off noise.
inline constexpr float kNormalizeEpsilon = 1e-5f;

inline const Vector3 kForward{0.0f, 0.0f, 1.0f};
inline const Vector3 kBack{0.0f, 0.0f, -1.0f};
inline const Vector3 kUp{0.0f, 1.0f, 0.0f};
inline const Vector3 kDown{0.0f, -1.0f, 0.0f};
inline const Vector3 kRight{1.0f, 0.0f, 0.0f};
inline const Vector3 kLeft{-1.0f, 0.0f, 0.0f};
inline const Vector3 kZero{0.0f};
inline const Vector3 kOne{1.0f};
inline const Quaternion kIdentity{1.0f, 0.0f, 0.0f, 0.0f};

// --- Scalars -----------------------------------------------------------------
float Clamp(float v, float lo, float hi);
int Clamp(int v, int lo, int hi);
float Clamp01(float v);
float Lerp(float a, float b, float t);  // t clamped to [0, 1]
float LerpUnclamped(float a, float b, float t);
float InverseLerp(float a, float b, float v);  // clamped; 0 when a == b
float MoveTowards(float current, float target, float maxDelta);
// Wraps t into [0, length).
float Repeat(float t, float length);
// Bounces t between 0 and length.
float PingPong(float t, float length);
// Shortest signed difference between two angles in degrees, in (-180, 180].
float DeltaAngle(float current, float target);
float LerpAngle(float a, float b, float t);
float MoveTowardsAngle(float current, float target, float maxDelta);
// Critically damped spring toward target; velocity is carried by the caller.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                 float maxSpeed = 1e30f);
float SmoothStep(float from, float to, float t);
bool Approximately(float a, float b);
int Sign(float v);  // 1 for v >= 0, else -1

// --- Vectors -----------------------------------------------------------------
float Magnitude(const Vector3& v);
float SqrMagnitude(const Vector3& v);
// Unit vector, or zero when the length is not above 1e-5.
Vector3 Normalize(const Vector3& v);
Vector2 Normalize(const Vector2& v);
float Distance(const Vector3& a, const Vector3& b);
float Dot(const Vector3& a, const Vector3& b);
Vector3 Cross(const Vector3& a, const Vector3& b);
Vector3 Lerp(const Vector3& a, const Vector3& b, float t);  // t clamped
Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDistance);
// Unsigned angle in degrees between two directions (0 when either is zero).
float Angle(const Vector3& from, const Vector3& to);
Vector3 ClampMagnitude(const Vector3& v, float maxLength);
Vector3 ProjectOnPlane(const Vector3& v, const Vector3& planeNormal);
Vector3 Project(const Vector3& v, const Vector3& onNormal);
Vector3 Scale(const Vector3& a, const Vector3& b);

// --- Rotations ---------------------------------------------------------------
// Rotation whose +z looks along forward and whose +y is as close to up as possible.
// A zero forward gives the identity.
Quaternion LookRotation(const Vector3& forward, const Vector3& up = kUp);
// Degrees, applied z, then x, then y.
Quaternion Euler(const Vector3& degrees);
Quaternion Euler(float x, float y, float z);
// Euler angles in degrees, each in [0, 360).
Vector3 EulerAngles(const Quaternion& q);
Quaternion AngleAxis(float degrees, const Vector3& axis);
Quaternion Inverse(const Quaternion& q);
// Normalised linear interpolation (t clamped), taking the shorter way round.
Quaternion Lerp(const Quaternion& a, const Quaternion& b, float t);
Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t);
Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees);
float Angle(const Quaternion& a, const Quaternion& b);
Quaternion FromToRotation(const Vector3& from, const Vector3& to);
Quaternion Normalize(const Quaternion& q);

// TRS matrix (translation, rotation, scale).
Matrix4 TRS(const Vector3& t, const Quaternion& r, const Vector3& s);

}  // namespace math
}  // namespace engine
