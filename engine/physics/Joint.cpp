/*
 * Registers a joint with the physics world while it is enabled and reports edits to its settings.
 * Each setter stores its value first and then calls JointChanged, which does nothing while the
 * joint has no record.
 */
#include "engine/physics/Joint.h"

#include "engine/core/Engine.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/internal/WorldImpl.h"

namespace engine {

Joint::~Joint() {
    if (rec_) rec_->world->RemoveJoint(*this);
}

void Joint::OnEnable() {
    Engine::Current().Get<PhysicsWorld>().impl().AddJoint(*this);
}

void Joint::OnDisable() {
    if (rec_) rec_->world->RemoveJoint(*this);
}

void Joint::OnDestroy() {
    if (rec_) rec_->world->RemoveJoint(*this);
}

void Joint::JointChanged() {
    if (rec_) rec_->world->JointChanged(*this);
}

void Joint::SetConnectedBody(Rigidbody* body) {
    connectedBody_ = Ref<Rigidbody>(body);
    // Remembers that a body was asked for, so that a connectedBody_ that later reads null can be
    // told apart from a joint tied to the world.
    wantsConnectedBody_ = body != nullptr;
    JointChanged();
}

void Joint::SetAnchor(const Vector3& a) {
    anchor_ = a;
    JointChanged();
}

void Joint::SetAxis(const Vector3& a) {
    axis_ = a;
    JointChanged();
}

void Joint::SetEnableCollision(bool e) {
    enableCollision_ = e;
    JointChanged();
}

}  // namespace engine
