/*
 * Ties a collider's life to its record in the physics world and answers questions from that
 * record. OnEnable registers the collider; disabling, destroying or deleting it removes the record
 * if there is one. A null rec_ means the collider is not in the world, and the queries then return
 * an empty or negative answer.
 */
#include "engine/physics/Collider.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collision.h"
#include "engine/physics/ControllerColliderHit.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/internal/WorldImpl.h"

namespace engine {

Collider::~Collider() {
    // The derived class is already destroyed here, so the removal may use only the Collider part.
    // The rec_ test skips a collider that is not registered.
    if (rec_) rec_->world->RemoveCollider(*this);
}

void Collider::OnEnable() {
    Engine::Current().Get<PhysicsWorld>().impl().AddCollider(*this);
}

void Collider::OnDisable() {
    if (rec_) rec_->world->RemoveCollider(*this);
}

void Collider::OnDestroy() {
    if (rec_) rec_->world->RemoveCollider(*this);
}

void Collider::SetIsTrigger(bool trigger) {
    if (trigger == isTrigger_) return;
    isTrigger_ = trigger;
    ShapeChanged();
}

void Collider::ShapeChanged() {
    if (rec_) rec_->world->ColliderChanged(*this);
}

Bounds Collider::bounds() const {
    if (!rec_) return Bounds::Empty();
    // Flush runs before the shape is looked at, so that a change still pending is applied first.
    rec_->world->Flush();
    if (!rec_->shape) return Bounds::Empty();
    btVector3 mn, mx;
    rec_->shape->getAabb(rec_->ShapeWorld(), mn, mx);
    return Bounds::FromMinMax(physics_detail::FromBt(mn), physics_detail::FromBt(mx));
}

Rigidbody* Collider::attachedRigidbody() const {
    // Null also for a collider that is not registered, even if its object has a body.
    return rec_ && rec_->body ? rec_->body->rb : nullptr;
}

bool Collider::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                       float maxDistance) const {
    if (!rec_) return false;
    physics_detail::Ray ray;
    // A ray that PrepareRay rejects, such as one with a zero direction, counts as a miss.
    if (!physics_detail::PrepareRay(origin, direction, maxDistance, ray)) return false;
    return rec_->world->RaycastCollider(*rec_, ray, rec_->world->queriesHitBackfaces, hit);
}

// --- Hit records -------------------------------------------------------------------

GameObject* RaycastHit::gameObject() const {
    // A hit holds its collider through a handle, and Get() may return null; the callback structs
    // below hold plain pointers.
    Collider* c = collider.Get();
    return c ? &c->gameObject() : nullptr;
}
Transform* RaycastHit::transform() const {
    Collider* c = collider.Get();
    return c ? &c->transform() : nullptr;
}

GameObject* Collision::gameObject() const {
    return collider ? &collider->gameObject() : nullptr;
}
Transform* Collision::transform() const {
    return collider ? &collider->transform() : nullptr;
}

Rigidbody* ControllerColliderHit::rigidbody() const {
    return collider ? collider->attachedRigidbody() : nullptr;
}
GameObject* ControllerColliderHit::gameObject() const {
    return collider ? &collider->gameObject() : nullptr;
}
Transform* ControllerColliderHit::transform() const {
    return collider ? &collider->transform() : nullptr;
}

}  // namespace engine
