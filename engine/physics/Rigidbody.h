// Rigidbody: puts its object under the physics simulation. The colliders of the
// object and of its children without a body of their own form the body's shape.
// The simulation writes the object's world position and rotation after every step;
// moving the transform from game code teleports the body.
#pragma once

#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace engine {

namespace physics_detail {
struct BodyRec;
class WorldImpl;
}  // namespace physics_detail

enum class ForceMode {
    Force,           // newtons, over the next step
    Acceleration,    // m/s², over the next step, ignores mass
    Impulse,         // newton-seconds, at once
    VelocityChange,  // m/s, at once, ignores mass
};

enum class CollisionDetectionMode {
    Discrete,
    // Swept tests against everything for fast bodies (a bullet, a flung case).
    Continuous,
};

class Rigidbody final : public Component {
public:
    struct Def {
        float mass = 1.0f;          // kg
        float drag = 0.0f;          // 1/s: velocity loses drag × dt of itself per step
        float angularDrag = 0.05f;  // 1/s, the same for spin
        bool useGravity = true;
        bool isKinematic = false;  // moved by its transform only; pushes others
        bool freezeRotation = false;
        CollisionDetectionMode collisionDetectionMode = CollisionDetectionMode::Discrete;
    };
    Rigidbody();
    explicit Rigidbody(const Def& def);
    ~Rigidbody() override;

    float mass() const { return def_.mass; }
    void SetMass(float kg);  // values at or below 0 are raised to 1e-4 with a log line
    float drag() const { return def_.drag; }
    void SetDrag(float d);
    float angularDrag() const { return def_.angularDrag; }
    void SetAngularDrag(float d);
    bool useGravity() const { return def_.useGravity; }
    void SetUseGravity(bool g);
    bool isKinematic() const { return def_.isKinematic; }
    void SetIsKinematic(bool k);
    bool freezeRotation() const { return def_.freezeRotation; }
    void SetFreezeRotation(bool f);
    CollisionDetectionMode collisionDetectionMode() const { return def_.collisionDetectionMode; }
    void SetCollisionDetectionMode(CollisionDetectionMode m);

    // Of the centre of mass, m/s. Setting it wakes the body.
    Vector3 velocity() const;
    void SetVelocity(const Vector3& v);
    // Radians per second about the world axes.
    Vector3 angularVelocity() const;
    void SetAngularVelocity(const Vector3& w);

    void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(const Vector3& force, const Vector3& worldPoint,
                            ForceMode mode = ForceMode::Force);
    void AddTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);

    // World centre of mass: the centroid of the body's colliders.
    Vector3 worldCenterOfMass() const;
    bool IsSleeping() const;
    void WakeUp();
    void Sleep();

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class physics_detail::WorldImpl;
    void PropertiesChanged();

    Def def_;
    // Velocities set before the body is in the world; applied when it enters.
    Vector3 pendingVelocity_{0.0f};
    Vector3 pendingAngularVelocity_{0.0f};
    physics_detail::BodyRec* rec_ = nullptr;
};

}  // namespace engine
