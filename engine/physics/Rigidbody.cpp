/*
 * Keeps the body's settings in def_ and mirrors them into a Bullet body while rec_ points to a
 * record. Setters write def_ first and then call PropertiesChanged(), which does nothing without a
 * record. Velocities set before that wait in the pending fields, while forces, torques and sleep
 * calls act on the Bullet body directly. Code that touches rec_ has to test it first, since it is
 * null outside the simulation.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/internal/WorldImpl.h"
#include "engine/util/Log.h"

namespace engine {

using physics_detail::FromBt;
using physics_detail::ToBt;

Rigidbody::Rigidbody() = default;

Rigidbody::Rigidbody(const Def& def) : def_(def) {
    // Written as a negated comparison so that NaN is caught as well as zero and negative values;
    // SetMass then logs and substitutes the minimum.
    if (!(def_.mass > 0.0f)) SetMass(def_.mass);
}

Rigidbody::~Rigidbody() {
    // Removal is also requested from OnDisable and OnDestroy; the rec_ test lets each path run
    // without a record.
    if (rec_) rec_->world->RemoveBody(*this);
}

void Rigidbody::OnEnable() {
    Engine::Current().Get<PhysicsWorld>().impl().AddBody(*this);
}

void Rigidbody::OnDisable() {
    if (rec_) rec_->world->RemoveBody(*this);
}

void Rigidbody::OnDestroy() {
    if (rec_) rec_->world->RemoveBody(*this);
}

void Rigidbody::PropertiesChanged() {
    if (rec_) rec_->world->BodyChanged(*this);
}

void Rigidbody::SetMass(float kg) {
    if (!(kg > 0.0f)) {
        Log::Warn("Rigidbody.mass must be above 0 (got {}); using 0.0001 kg. For a body that does "
                  "not move, use isKinematic",
                  kg);
        kg = 1e-4f;
    }
    def_.mass = kg;
    PropertiesChanged();
}

void Rigidbody::SetDrag(float d) {
    def_.drag = d < 0.0f ? 0.0f : d;
    PropertiesChanged();
}

void Rigidbody::SetAngularDrag(float d) {
    def_.angularDrag = d < 0.0f ? 0.0f : d;
    PropertiesChanged();
}

void Rigidbody::SetUseGravity(bool g) {
    def_.useGravity = g;
    PropertiesChanged();
}

void Rigidbody::SetIsKinematic(bool k) {
    // Setting the same value again returns early, so the world is not told of a change that did
    // not happen.
    if (k == def_.isKinematic) return;
    def_.isKinematic = k;
    PropertiesChanged();
}

void Rigidbody::SetFreezeRotation(bool f) {
    def_.freezeRotation = f;
    // Stops spin the body already has, which would otherwise remain as its angular velocity.
    if (f && rec_) rec_->body->setAngularVelocity(btVector3(0, 0, 0));
    PropertiesChanged();
}

void Rigidbody::SetCollisionDetectionMode(CollisionDetectionMode m) {
    def_.collisionDetectionMode = m;
    PropertiesChanged();
}

Vector3 Rigidbody::velocity() const {
    return rec_ ? FromBt(rec_->body->getLinearVelocity()) : pendingVelocity_;
}

void Rigidbody::SetVelocity(const Vector3& v) {
    if (!rec_) {
        pendingVelocity_ = v;
        return;
    }
    rec_->body->setLinearVelocity(ToBt(v));
    // Forced activation in Bullet would also wake a kinematic body, hence the test.
    if (!def_.isKinematic) rec_->body->activate(true);
}

Vector3 Rigidbody::angularVelocity() const {
    return rec_ ? FromBt(rec_->body->getAngularVelocity()) : pendingAngularVelocity_;
}

void Rigidbody::SetAngularVelocity(const Vector3& w) {
    if (!rec_) {
        pendingAngularVelocity_ = w;
        return;
    }
    rec_->body->setAngularVelocity(def_.freezeRotation ? btVector3(0, 0, 0) : ToBt(w));
    if (!def_.isKinematic) rec_->body->activate(true);
}

void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
    if (def_.isKinematic) return;
    if (!rec_) {
        // Without a body only the instant modes can be kept, as velocity: an impulse of 10 on 2 kg
        // adds 5 m/s. Force and Acceleration need a step to act over and are dropped.
        if (mode == ForceMode::VelocityChange) pendingVelocity_ += force;
        if (mode == ForceMode::Impulse) pendingVelocity_ += force / def_.mass;
        return;
    }
    rec_->world->Flush();  // mass properties are set when the body enters the world
    btRigidBody& b = *rec_->body;
    switch (mode) {
        case ForceMode::Force:
            b.applyCentralForce(ToBt(force));
            break;
        case ForceMode::Acceleration:
            // Bullet takes newtons, so 3 m/s² on a 2 kg body is applied as 6 N.
            b.applyCentralForce(ToBt(force * def_.mass));
            break;
        case ForceMode::Impulse:
            b.applyCentralImpulse(ToBt(force));
            break;
        case ForceMode::VelocityChange:
            b.setLinearVelocity(b.getLinearVelocity() + ToBt(force));
            break;
    }
    b.activate(true);
}

void Rigidbody::AddForceAtPosition(const Vector3& force, const Vector3& worldPoint,
                                   ForceMode mode) {
    // Without a Bullet body there is no centre of mass to measure from, so the point is dropped
    // and only the linear part goes through AddForce.
    if (def_.isKinematic || !rec_) {
        AddForce(force, mode);
        return;
    }
    rec_->world->Flush();
    btRigidBody& b = *rec_->body;
    // Bullet expects the lever arm from the centre of mass in world axes, not the world point
    // itself.
    const btVector3 rel = ToBt(worldPoint) - b.getCenterOfMassPosition();
    btVector3 f = ToBt(force);
    if (mode == ForceMode::Acceleration || mode == ForceMode::VelocityChange) f *= def_.mass;
    if (mode == ForceMode::Force || mode == ForceMode::Acceleration)
        b.applyForce(f, rel);
    else
        b.applyImpulse(f, rel);
    b.activate(true);
}

void Rigidbody::AddTorque(const Vector3& torque, ForceMode mode) {
    if (def_.isKinematic || !rec_) return;
    rec_->world->Flush();
    btRigidBody& b = *rec_->body;
    btVector3 t = ToBt(torque);
    if (mode == ForceMode::Acceleration || mode == ForceMode::VelocityChange) {
        // Ignore the inertia: turn the wanted angular change into a torque of this body.
        const btMatrix3x3& inv = b.getInvInertiaTensorWorld();
        // Inverting the inverse inertia gives the inertia itself: a wanted change of 2 rad/s about
        // a principal axis with 3 kg·m² becomes a torque impulse of 6.
        if (inv.determinant() > btScalar(1e-12)) t = inv.inverse() * t;
    }
    if (mode == ForceMode::Force || mode == ForceMode::Acceleration)
        b.applyTorque(t);
    else
        b.applyTorqueImpulse(t);
    b.activate(true);
}

Vector3 Rigidbody::worldCenterOfMass() const {
    // Until the body is in the world the object's position stands in for the centre of mass.
    if (!rec_ || !rec_->inWorld) return transform().position();
    return FromBt(rec_->body->getCenterOfMassPosition());
}

bool Rigidbody::IsSleeping() const {
    return rec_ && rec_->inWorld && rec_->body->getActivationState() == ISLAND_SLEEPING;
}

void Rigidbody::WakeUp() {
    if (rec_ && !def_.isKinematic) rec_->body->activate(true);
}

void Rigidbody::Sleep() {
    if (!rec_ || def_.isKinematic) return;
    // Both velocities are cleared first so the body does not resume old motion when it wakes.
    rec_->body->setLinearVelocity(btVector3(0, 0, 0));
    rec_->body->setAngularVelocity(btVector3(0, 0, 0));
    rec_->body->forceActivationState(ISLAND_SLEEPING);
}

}  // namespace engine
