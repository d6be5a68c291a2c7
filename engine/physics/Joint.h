// Joint: the base of the joints that tie this object's Rigidbody to another body
// (or to the world when `connectedBody` is empty), as in a ragdoll. The rest pose is
// the pose of both bodies when the joint first enters the world.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Math.h"

namespace engine {

class Rigidbody;
namespace physics_detail {
struct JointRec;
class WorldImpl;
}  // namespace physics_detail

class Joint : public Component {
public:
    ~Joint() override;

    // Null ties the body to the world. A joint whose connected body is destroyed (or
    // disabled) goes slack until that body is back; it never falls back to the world.
    Rigidbody* connectedBody() const { return connectedBody_.Get(); }
    void SetConnectedBody(Rigidbody* body);
    // Pivot in this object's local space (scaled with it).
    const Vector3& anchor() const { return anchor_; }
    void SetAnchor(const Vector3& a);
    // Main axis in this object's local space: the hinge axis, the twist axis.
    const Vector3& axis() const { return axis_; }
    void SetAxis(const Vector3& a);
    // Whether the two connected bodies still collide with each other (off by default).
    bool enableCollision() const { return enableCollision_; }
    void SetEnableCollision(bool e);

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

protected:
    Joint() = default;
    // Setters call this; the world rebuilds the constraint before the next step.
    void JointChanged();

private:
    friend class physics_detail::WorldImpl;

    Ref<Rigidbody> connectedBody_;
    bool wantsConnectedBody_ = false;
    Vector3 anchor_{0.0f};
    Vector3 axis_{1.0f, 0.0f, 0.0f};
    bool enableCollision_ = false;
    physics_detail::JointRec* rec_ = nullptr;
};

}  // namespace engine
