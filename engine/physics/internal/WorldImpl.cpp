#include "engine/physics/internal/WorldImpl.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/TerrainCollider.h"
#include "engine/util/Log.h"

namespace engine::physics_detail {

Pose WorldPose(const Transform& t) {
    Pose p{t.localPosition(), t.localRotation(), t.localScale()};
    for (const Transform* a = t.parent(); a; a = a->parent()) {
        p.pos = a->localRotation() * (a->localScale() * p.pos) + a->localPosition();
        p.rot = a->localRotation() * p.rot;
        p.scale *= a->localScale();
    }
    return p;
}

btTransform ColliderRec::ShapeWorld() const {
    if (inCompound && body && body->direct) return body->body->getWorldTransform();
    if (inCompound && body && body->compound && childIndex >= 0 &&
        childIndex < body->compound->getNumChildShapes())
        return body->body->getWorldTransform() * body->compound->getChildTransform(childIndex);
    if (object) return object->getWorldTransform();
    return btTransform::getIdentity();
}

int LayerOfObject(const btCollisionObject* o) {
    switch (o->getUserIndex()) {
        case kUserCollider:
            return static_cast<ColliderRec*>(o->getUserPointer())->collider->gameObject().layer();
        case kUserBody:
            return static_cast<BodyRec*>(o->getUserPointer())->rb->gameObject().layer();
        default:
            return 0;
    }
}

namespace {

BodyRec* BodyOfObject(const btCollisionObject* o) {
    switch (o->getUserIndex()) {
        case kUserCollider:
            return static_cast<ColliderRec*>(o->getUserPointer())->body;
        case kUserBody:
            return static_cast<BodyRec*>(o->getUserPointer());
        default:
            return nullptr;
    }
}

// Group and mask first, then a trigger never meets the body it rides on.
struct OverlapFilter final : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
            !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
            return false;
        const BodyRec* b0 = BodyOfObject(static_cast<btCollisionObject*>(p0->m_clientObject));
        const BodyRec* b1 = BodyOfObject(static_cast<btCollisionObject*>(p1->m_clientObject));
        return !(b0 && b0 == b1);
    }
};

// The layer matrix is applied here, pair by pair at every step, rather than in the
// broadphase: layers and the matrix can change at run time without re-adding objects.
struct Dispatcher final : btCollisionDispatcher {
    Dispatcher(btCollisionConfiguration* c, const WorldImpl* w)
        : btCollisionDispatcher(c), owner(w) {
        setNearCallback(&Near);
    }
    const WorldImpl* owner;

    static void Near(btBroadphasePair& pair, btCollisionDispatcher& d,
                     const btDispatcherInfo& info) {
        const auto& self = static_cast<Dispatcher&>(d);
        const auto* o0 = static_cast<btCollisionObject*>(pair.m_pProxy0->m_clientObject);
        const auto* o1 = static_cast<btCollisionObject*>(pair.m_pProxy1->m_clientObject);
        if (!self.owner->LayersCollide(LayerOfObject(o0), LayerOfObject(o1))) {
            // Stale contacts of a pair that was just ignored must not keep pushing.
            if (pair.m_algorithm) {
                btManifoldArray manifolds;
                pair.m_algorithm->getAllContactManifolds(manifolds);
                for (int i = 0; i < manifolds.size(); ++i) manifolds[i]->clearManifold();
            }
            return;
        }
        btCollisionDispatcher::defaultNearCallback(pair, d, info);
    }
};

constexpr float kMinExtent = 1e-4f;

float MaxAbs(float a, float b) {
    return std::max(std::fabs(a), std::fabs(b));
}

}  // namespace

WorldImpl::WorldImpl() {
    layerCollides_.fill(~0u);
    config_ = std::make_unique<btDefaultCollisionConfiguration>();
    dispatcher_ = std::make_unique<Dispatcher>(config_.get(), this);
    broadphase_ = std::make_unique<btDbvtBroadphase>();
    filter_ = std::make_unique<OverlapFilter>();
    broadphase_->getOverlappingPairCache()->setOverlapFilterCallback(filter_.get());
    solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
    world_ = std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(),
                                                       solver_.get(), config_.get());
    world_->setGravity(ToBt(gravity_));
    // Static colliders are few to move and many to keep still: their boxes are updated
    // by us when their transforms move, not by Bullet for everything at every step.
    world_->setForceUpdateAllAabbs(false);
}

WorldImpl::~WorldImpl() {
    // Components that outlive the world (they should not) must not point into it.
    for (auto& j : joints_) {
        if (j->constraint) world_->removeConstraint(j->constraint.get());
        j->joint->rec_ = nullptr;
    }
    for (auto& b : bodies_) {
        if (b->inWorld) world_->removeRigidBody(b->body.get());
        b->rb->rec_ = nullptr;
    }
    for (auto& c : colliders_) {
        if (c->object && c->object->getBroadphaseHandle())
            world_->removeCollisionObject(c->object.get());
        c->collider->rec_ = nullptr;
    }
    joints_.clear();
    bodies_.clear();
    colliders_.clear();
    world_.reset();
}

void WorldImpl::SetGravity(const Vector3& g) {
    gravity_ = g;
    world_->setGravity(ToBt(g));
    for (auto& b : bodies_)
        if (b->inWorld) ApplyBodyProperties(*b);
}

void WorldImpl::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (a < 0 || a > 31 || b < 0 || b > 31) {
        Log::Error("Physics.IgnoreLayerCollision: layers {} and {} must be within 0..31", a, b);
        return;
    }
    if (ignore) {
        layerCollides_[a] &= ~(1u << b);
        layerCollides_[b] &= ~(1u << a);
    } else {
        layerCollides_[a] |= 1u << b;
        layerCollides_[b] |= 1u << a;
    }
}

ColliderRec* WorldImpl::ColliderOf(const btCollisionObject* obj, int childIndex) {
    if (!obj) return nullptr;
    switch (obj->getUserIndex()) {
        case kUserCollider:
            return static_cast<ColliderRec*>(obj->getUserPointer());
        case kUserBody: {
            const auto* b = static_cast<BodyRec*>(obj->getUserPointer());
            if (b->direct || !b->compound || childIndex < 0 ||
                childIndex >= b->compound->getNumChildShapes())
                return b->colliders.empty() ? nullptr : b->colliders.front();
            return static_cast<ColliderRec*>(
                b->compound->getChildShape(childIndex)->getUserPointer());
        }
        default:
            return nullptr;
    }
}

const JointRec* WorldImpl::RecOf(const Joint& j) {
    return j.rec_;
}

int WorldImpl::jointsInWorld() const {
    int n = 0;
    for (const auto& j : joints_) n += j->constraint ? 1 : 0;
    return n;
}

// --- Colliders -------------------------------------------------------------------

void WorldImpl::BuildShape(ColliderRec& rec, const Vector3& scale) {
    Collider& c = *rec.collider;
    const Vector3 s = glm::abs(scale);
    rec.offset.setIdentity();
    rec.planes.clear();
    rec.mesh.reset();
    rec.terrain.reset();
    rec.shape.reset();
    rec.builtScale = scale;
    rec.shapeDirty = false;
    switch (c.type()) {
        case ColliderType::Box: {
            const auto& b = static_cast<const BoxCollider&>(c);
            rec.kind = ShapeKind::Box;
            rec.halfExtents = glm::max(glm::abs(b.size() * s) * 0.5f, Vector3(kMinExtent));
            auto box = std::make_unique<btBoxShape>(ToBt(rec.halfExtents));
            // Bullet rounds box corners by its margin; keep that small beside small boxes.
            const float smallest =
                std::min({rec.halfExtents.x, rec.halfExtents.y, rec.halfExtents.z});
            box->setMargin(std::min(0.04f, smallest * 0.2f));
            rec.shape = std::move(box);
            rec.offset.setOrigin(ToBt(b.center() * scale));
            break;
        }
        case ColliderType::Sphere: {
            const auto& sp = static_cast<const SphereCollider&>(c);
            rec.kind = ShapeKind::Sphere;
            rec.radius = std::max(std::fabs(sp.radius()) * std::max({s.x, s.y, s.z}), kMinExtent);
            rec.shape = std::make_unique<btSphereShape>(rec.radius);
            rec.offset.setOrigin(ToBt(sp.center() * scale));
            break;
        }
        case ColliderType::Capsule:
        case ColliderType::Controller: {
            float radius, height;
            Vector3 center;
            int axis = 1;
            if (c.type() == ColliderType::Capsule) {
                const auto& cap = static_cast<const CapsuleCollider&>(c);
                axis = cap.direction();
                radius = cap.radius() * MaxAbs(s[(axis + 1) % 3], s[(axis + 2) % 3]);
                height = cap.height() * s[axis];
                center = cap.center();
            } else {
                const auto& cc = static_cast<const CharacterController&>(c);
                radius = cc.radius() * MaxAbs(s.x, s.z);
                height = cc.height() * s.y;
                center = cc.center();
            }
            rec.kind = ShapeKind::Capsule;
            rec.axis = axis;
            rec.radius = std::max(std::fabs(radius), kMinExtent);
            rec.halfSegment = std::max(0.0f, height * 0.5f - rec.radius);
            const float seg = rec.halfSegment * 2.0f;
            if (axis == 0)
                rec.shape = std::make_unique<btCapsuleShapeX>(rec.radius, seg);
            else if (axis == 2)
                rec.shape = std::make_unique<btCapsuleShapeZ>(rec.radius, seg);
            else
                rec.shape = std::make_unique<btCapsuleShape>(rec.radius, seg);
            rec.offset.setOrigin(ToBt(center * scale));
            break;
        }
        case ColliderType::Mesh: {
            const auto& m = static_cast<const MeshCollider&>(c);
            const bool hull = m.convex() || rec.inCompound;
            if (!m.convex() && rec.inCompound)
                Log::Warn("MeshCollider on '{}': a body can only carry convex meshes; using the "
                          "hull of the mesh (set convex, or remove the Rigidbody)",
                          c.gameObject().name());
            if (m.vertices().empty() || (!hull && m.indices().size() < 3)) {
                rec.kind = ShapeKind::Mesh;
                rec.shape = std::make_unique<btEmptyShape>();
                break;
            }
            if (hull) {
                rec.kind = ShapeKind::Hull;
                auto h = std::make_unique<btConvexHullShape>();
                for (const Vector3& v : m.vertices()) h->addPoint(ToBt(v * scale), false);
                h->recalcLocalAabb();
                h->setMargin(0.0f);
                h->initializePolyhedralFeatures();
                if (const btConvexPolyhedron* poly = h->getConvexPolyhedron())
                    for (int f = 0; f < poly->m_faces.size(); ++f) {
                        const auto& pl = poly->m_faces[f].m_plane;
                        rec.planes.emplace_back(pl[0], pl[1], pl[2], pl[3]);
                    }
                rec.shape = std::move(h);
            } else {
                rec.kind = ShapeKind::Mesh;
                auto md = std::make_unique<MeshData>();
                md->vertices.reserve(m.vertices().size() * 3);
                for (const Vector3& v : m.vertices()) {
                    md->vertices.push_back(v.x);
                    md->vertices.push_back(v.y);
                    md->vertices.push_back(v.z);
                }
                md->indices.assign(m.indices().begin(), m.indices().end());
                md->array = std::make_unique<btTriangleIndexVertexArray>(
                    static_cast<int>(md->indices.size() / 3), md->indices.data(),
                    static_cast<int>(3 * sizeof(int)), static_cast<int>(m.vertices().size()),
                    md->vertices.data(), static_cast<int>(3 * sizeof(btScalar)));
                md->bvh = std::make_unique<btBvhTriangleMeshShape>(md->array.get(), true);
                rec.shape =
                    std::make_unique<btScaledBvhTriangleMeshShape>(md->bvh.get(), ToBt(scale));
                rec.mesh = std::move(md);
            }
            break;
        }
        case ColliderType::Terrain: {
            const auto& t = static_cast<const TerrainCollider&>(c);
            rec.kind = ShapeKind::Terrain;
            if (t.resolutionX() < 2 || t.resolutionZ() < 2) {
                rec.shape = std::make_unique<btEmptyShape>();
                break;
            }
            auto td = std::make_unique<TerrainData>();
            td->resX = t.resolutionX();
            td->resZ = t.resolutionZ();
            td->heights = t.heights();
            auto [mn, mx] = std::minmax_element(td->heights.begin(), td->heights.end());
            td->minH = *mn;
            td->maxH = *mx;
            if (td->maxH - td->minH < 1e-3f) td->maxH = td->minH + 1e-3f;
            td->cellX = std::max(t.size().x * s.x / static_cast<float>(td->resX - 1), kMinExtent);
            td->cellZ = std::max(t.size().y * s.z / static_cast<float>(td->resZ - 1), kMinExtent);
            td->scaleY = std::max(s.y, kMinExtent);
            td->blocksX = (td->resX - 2) / TerrainData::kBlock + 1;
            td->blocksZ = (td->resZ - 2) / TerrainData::kBlock + 1;
            td->blockMax.assign(static_cast<size_t>(td->blocksX) * td->blocksZ, -BT_LARGE_FLOAT);
            td->blockMin.assign(static_cast<size_t>(td->blocksX) * td->blocksZ, BT_LARGE_FLOAT);
            for (int z = 0; z < td->resZ; ++z)
                for (int x = 0; x < td->resX; ++x) {
                    // A sample on a block border belongs to both blocks.
                    const float h = td->Sample(x, z);
                    const int bx1 = std::min(x / TerrainData::kBlock, td->blocksX - 1);
                    const int bz1 = std::min(z / TerrainData::kBlock, td->blocksZ - 1);
                    const int bx0 = (x % TerrainData::kBlock == 0 && x > 0) ? bx1 - 1 : bx1;
                    const int bz0 = (z % TerrainData::kBlock == 0 && z > 0) ? bz1 - 1 : bz1;
                    for (int bz = std::max(bz0, 0); bz <= bz1; ++bz)
                        for (int bx = std::max(bx0, 0); bx <= bx1; ++bx) {
                            const size_t b = static_cast<size_t>(bz) * td->blocksX + bx;
                            td->blockMax[b] = std::max(td->blockMax[b], h);
                            td->blockMin[b] = std::min(td->blockMin[b], h);
                        }
                }
            auto shape = std::make_unique<btHeightfieldTerrainShape>(
                td->resX, td->resZ, td->heights.data(), td->minH, td->maxH, 1, false);
            shape->setLocalScaling(btVector3(td->cellX, td->scaleY, td->cellZ));
            rec.offset.setOrigin(btVector3(td->cellX * (td->resX - 1) * 0.5f,
                                           (td->minH + td->maxH) * 0.5f * td->scaleY,
                                           td->cellZ * (td->resZ - 1) * 0.5f));
            rec.shape = std::move(shape);
            rec.terrain = std::move(td);
            break;
        }
    }
    rec.shape->setUserPointer(&rec);
}

void WorldImpl::PlaceOwnObject(ColliderRec& rec, const Pose& pose) {
    rec.pose = pose;
    if (!rec.object) return;
    btTransform w;
    if (rec.kind == ShapeKind::Terrain) {
        w.setIdentity();
        w.setOrigin(ToBt(pose.pos) + rec.offset.getOrigin());
        if (rec.terrain) rec.terrain->origin = pose.pos;
    } else if (rec.collider->type() == ColliderType::Controller) {
        // Upright whatever the object's rotation; only the centre offset turns with it.
        w.setIdentity();
        w.setOrigin(ToBt(pose.pos + pose.rot * FromBt(rec.offset.getOrigin())));
    } else {
        w = ToBt(pose.pos, pose.rot) * rec.offset;
    }
    rec.object->setWorldTransform(w);
    rec.object->setInterpolationWorldTransform(w);
    if (rec.object->getBroadphaseHandle()) world_->updateSingleAabb(rec.object.get());
}

void WorldImpl::AddOwnObject(ColliderRec& rec) {
    rec.object = std::make_unique<btCollisionObject>();
    rec.object->setCollisionShape(rec.shape.get());
    rec.object->setUserPointer(&rec);
    rec.object->setUserIndex(kUserCollider);
    int flags = 0;
    switch (rec.group) {
        case kGroupStatic:
            flags = btCollisionObject::CF_STATIC_OBJECT;
            break;
        case kGroupStaticTrigger:
            flags = btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE;
            break;
        case kGroupBodyTrigger:
            flags =
                btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE;
            break;
        default:
            flags = btCollisionObject::CF_KINEMATIC_OBJECT;
            break;
    }
    rec.object->setCollisionFlags(flags);
    PlaceOwnObject(rec, rec.pose);
    world_->addCollisionObject(rec.object.get(), rec.group, MaskOf(rec.group));
    // Bullet adds objects with their exact box but moves them with the contact margin
    // around it; a box that holds the shape with room to spare is what ray culling needs.
    world_->updateSingleAabb(rec.object.get());
    // Still things sleep so Bullet skips them; things we move every step stay awake.
    if (rec.group == kGroupStatic || rec.group == kGroupStaticTrigger)
        rec.object->forceActivationState(ISLAND_SLEEPING);
    else
        rec.object->forceActivationState(DISABLE_DEACTIVATION);
    rec.followIndex = followers_.size();
    followers_.push_back(&rec);
}

void WorldImpl::RemoveOwnObject(ColliderRec& rec) {
    if (!rec.object) return;
    world_->removeCollisionObject(rec.object.get());
    rec.object.reset();
    if (rec.followIndex < followers_.size()) {
        ColliderRec* last = followers_.back();
        followers_[rec.followIndex] = last;
        last->followIndex = rec.followIndex;
        followers_.pop_back();
    }
    rec.followIndex = ~size_t{0};
}

BodyRec* WorldImpl::FindBodyFor(const GameObject& go, const BodyRec* except) const {
    for (const Transform* t = &go.transform(); t; t = t->parent()) {
        if (auto* rb = t->gameObject().GetComponent<Rigidbody>();
            rb && rb->rec_ && rb->rec_ != except)
            return rb->rec_;
    }
    return nullptr;
}

void WorldImpl::Attach(ColliderRec& rec, BodyRec* body) {
    Collider& c = *rec.collider;
    rec.body = body;
    if (body && !c.isTrigger() && c.type() != ColliderType::Controller) {
        rec.inCompound = true;
        rec.shapeDirty = true;  // built by RebuildBody with the body's frame
        body->colliders.push_back(&rec);
        MarkDirty(*body);
        return;
    }
    rec.inCompound = false;
    rec.childIndex = -1;
    if (body) body->triggers.push_back(&rec);
    if (c.type() == ColliderType::Controller)
        rec.group = kGroupKinematic;
    else if (c.isTrigger())
        rec.group = body ? kGroupBodyTrigger : kGroupStaticTrigger;
    else
        rec.group = kGroupStatic;
    rec.pose = WorldPose(c.transform());
    BuildShape(rec, rec.pose.scale);
    AddOwnObject(rec);
    rec.needsRecovery = true;
}

void WorldImpl::Detach(ColliderRec& rec) {
    if (rec.inCompound) {
        if (BodyRec* b = rec.body) {
            std::erase(b->colliders, &rec);
            // The body must not keep a shape that is about to go.
            if (b->direct)
                RemoveBodyFromWorld(*b);
            else if (b->compound && rec.shape)
                b->compound->removeChildShape(rec.shape.get());
            MarkDirty(*b);
        }
        rec.inCompound = false;
        rec.childIndex = -1;
    } else {
        RemoveOwnObject(rec);
        if (rec.body) std::erase(rec.body->triggers, &rec);
    }
    rec.body = nullptr;
}

void WorldImpl::AddCollider(Collider& c) {
    if (c.rec_) return;
    auto owned = std::make_unique<ColliderRec>();
    ColliderRec& rec = *owned;
    rec.world = this;
    rec.collider = &c;
    rec.index = colliders_.size();
    colliders_.push_back(std::move(owned));
    c.rec_ = &rec;
    if (c.type() == ColliderType::Terrain) terrains_.push_back(&rec);
    BodyRec* body =
        c.type() == ColliderType::Controller ? nullptr : FindBodyFor(c.gameObject(), nullptr);
    Attach(rec, body);
}

void WorldImpl::RemoveCollider(Collider& c) {
    ColliderRec* rec = c.rec_;
    if (!rec) return;
    Detach(*rec);
    c.rec_ = nullptr;
    std::erase(terrains_, rec);
    const size_t i = rec->index;
    if (i + 1 != colliders_.size()) {
        colliders_[i] = std::move(colliders_.back());
        colliders_[i]->index = i;
    }
    colliders_.pop_back();
}

void WorldImpl::ColliderChanged(Collider& c) {
    ColliderRec* rec = c.rec_;
    if (!rec) return;
    BodyRec* body =
        c.type() == ColliderType::Controller ? nullptr : FindBodyFor(c.gameObject(), nullptr);
    // Trigger flag and shape both change what the collider is made of: detach and
    // attach again (cheap next to how rarely it happens).
    Detach(*rec);
    Attach(*rec, body);
}

// --- Bodies ------------------------------------------------------------------------

void WorldImpl::MarkDirty(BodyRec& b) {
    b.dirty = true;
    structureDirty_ = true;
}

void WorldImpl::CollectSubtreeColliders(const GameObject& go, const GameObject& bodyObject,
                                        std::vector<Collider*>& out) const {
    go.GetComponents<Collider>(out);
    for (Transform* child : go.transform().children()) {
        const GameObject& cg = child->gameObject();
        if (auto* rb = cg.GetComponent<Rigidbody>(); rb && rb->rec_ && &cg != &bodyObject) continue;
        CollectSubtreeColliders(cg, bodyObject, out);
    }
}

void WorldImpl::AddBody(Rigidbody& rb) {
    if (rb.rec_) return;
    auto owned = std::make_unique<BodyRec>();
    BodyRec& b = *owned;
    b.world = this;
    b.rb = &rb;
    b.index = bodies_.size();
    b.compound = std::make_unique<btCompoundShape>(false);
    btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, b.compound.get(),
                                                  btVector3(1, 1, 1));
    b.body = std::make_unique<btRigidBody>(info);
    b.body->setUserPointer(&b);
    b.body->setUserIndex(kUserBody);
    b.body->setLinearVelocity(ToBt(rb.pendingVelocity_));
    b.body->setAngularVelocity(ToBt(rb.pendingAngularVelocity_));
    bodies_.push_back(std::move(owned));
    rb.rec_ = &b;

    std::vector<Collider*> found;
    CollectSubtreeColliders(rb.gameObject(), rb.gameObject(), found);
    for (Collider* c : found) {
        if (!c->rec_ || c->type() == ColliderType::Controller) continue;
        if (FindBodyFor(c->gameObject(), nullptr) != &b) continue;
        Detach(*c->rec_);
        Attach(*c->rec_, &b);
    }
    for (auto& j : joints_) j->dirty = j->dirty || !j->constraint;
    MarkDirty(b);
    orderDirty_ = true;
}

void WorldImpl::RemoveBodyFromWorld(BodyRec& b) {
    std::vector<JointRec*> joints = b.joints;
    for (JointRec* j : joints) TearDownJoint(*j);
    if (b.inWorld) {
        world_->removeRigidBody(b.body.get());
        b.inWorld = false;
    }
}

void WorldImpl::RemoveBody(Rigidbody& rb) {
    BodyRec* rec = rb.rec_;
    if (!rec) return;
    RemoveBodyFromWorld(*rec);
    rb.rec_ = nullptr;
    std::vector<ColliderRec*> members = rec->colliders;
    members.insert(members.end(), rec->triggers.begin(), rec->triggers.end());
    for (ColliderRec* c : members) {
        Detach(*c);
        // A collider going down with its object is removed next; do not rebuild it.
        if (c->collider->destroyRequested() || c->collider->gameObject().destroyRequested())
            continue;
        Attach(*c, FindBodyFor(c->collider->gameObject(), rec));
    }
    const size_t i = rec->index;
    if (i + 1 != bodies_.size()) {
        bodies_[i] = std::move(bodies_.back());
        bodies_[i]->index = i;
    }
    bodies_.pop_back();
    orderDirty_ = true;
}

void WorldImpl::BodyChanged(Rigidbody& rb) {
    BodyRec* b = rb.rec_;
    if (!b) return;
    const int group = rb.isKinematic() ? kGroupKinematic : kGroupDynamic;
    if (!b->inWorld || group != b->group)
        MarkDirty(*b);
    else
        ApplyBodyProperties(*b);
}

void WorldImpl::ApplyBodyProperties(BodyRec& b) {
    const Rigidbody& rb = *b.rb;
    btRigidBody& body = *b.body;
    const bool kinematic = rb.isKinematic();
    const float mass = kinematic ? 0.0f : rb.mass();
    btVector3 inertia(0, 0, 0);
    const btCollisionShape* shape = b.body->getCollisionShape();
    const bool hasShape = !b.colliders.empty();
    if (!kinematic) {
        if (hasShape)
            shape->calculateLocalInertia(mass, inertia);
        else
            inertia =
                btVector3(1, 1, 1) * (mass / 6.0f);  // a 1 m cube, for a body without colliders
    }
    body.setMassProps(mass, inertia);
    int flags = body.getCollisionFlags() &
                ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
    if (kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    body.setCollisionFlags(flags);
    body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    body.setGravity(rb.useGravity() && !kinematic ? ToBt(gravity_) : btVector3(0, 0, 0));
    body.updateInertiaTensor();
    // Drag is applied by us as the usual 1 / (1 + drag × dt), not Bullet's power law.
    body.setDamping(0, 0);
    body.setAngularFactor(rb.freezeRotation() ? 0.0f : 1.0f);
    if (rb.collisionDetectionMode() == CollisionDetectionMode::Continuous) {
        btVector3 mn, mx;
        if (hasShape)
            shape->getAabb(btTransform::getIdentity(), mn, mx);
        else
            mn = mx = btVector3(0, 0, 0);
        const btVector3 half = (mx - mn) * 0.5f;
        const float r = std::max(static_cast<float>(half[half.minAxis()]), 0.005f);
        body.setCcdMotionThreshold(r * 0.5f);
        body.setCcdSweptSphereRadius(r * 0.8f);
    } else {
        body.setCcdMotionThreshold(0);
        body.setCcdSweptSphereRadius(0);
    }
    body.setSleepingThresholds(0.2f, 0.25f);
    if (kinematic) {
        body.forceActivationState(DISABLE_DEACTIVATION);
    } else {
        if (body.getActivationState() == DISABLE_DEACTIVATION)
            body.forceActivationState(ACTIVE_TAG);
        body.activate(true);
    }
}

namespace {
float VolumeOf(const ColliderRec& r) {
    constexpr float kPi = 3.14159265f;
    switch (r.kind) {
        case ShapeKind::Box:
            return 8.0f * r.halfExtents.x * r.halfExtents.y * r.halfExtents.z;
        case ShapeKind::Sphere:
            return 4.0f / 3.0f * kPi * r.radius * r.radius * r.radius;
        case ShapeKind::Capsule:
            return kPi * r.radius * r.radius * (2.0f * r.halfSegment + 4.0f / 3.0f * r.radius);
        default: {
            btVector3 mn, mx;
            r.shape->getAabb(btTransform::getIdentity(), mn, mx);
            const btVector3 d = mx - mn;
            return static_cast<float>(d.x() * d.y() * d.z());
        }
    }
}
int DepthOf(const Transform& t) {
    int d = 0;
    for (const Transform* p = t.parent(); p; p = p->parent()) ++d;
    return d;
}
}  // namespace

void WorldImpl::RebuildBody(BodyRec& b) {
    std::vector<JointRec*> joints = b.joints;
    for (JointRec* j : joints) TearDownJoint(*j);
    btVector3 lin = b.body->getLinearVelocity();
    btVector3 ang = b.body->getAngularVelocity();
    if (b.inWorld) {
        world_->removeRigidBody(b.body.get());
        b.inWorld = false;
    }
    const Transform& bt = b.rb->transform();
    const Pose bp = WorldPose(bt);
    const btTransform bodyFrame = ToBt(bp.pos, bp.rot);
    const btTransform toBody = bodyFrame.inverse();

    auto compound = std::make_unique<btCompoundShape>(b.colliders.size() > 8);
    btVector3 com(0, 0, 0);
    float total = 0.0f;
    for (ColliderRec* rec : b.colliders) {
        const bool own = &rec->collider->transform() == &bt;
        const Pose cp = own ? bp : WorldPose(rec->collider->transform());
        if (rec->shapeDirty || !rec->shape || rec->builtScale != cp.scale)
            BuildShape(*rec, cp.scale);
        rec->pose = cp;
        rec->relative = own ? btTransform::getIdentity() : toBody * ToBt(cp.pos, cp.rot);
        const float w = std::max(VolumeOf(*rec), 1e-9f);
        com += (rec->relative * rec->offset).getOrigin() * w;
        total += w;
    }
    if (total > 0.0f) com /= total;
    b.com = FromBt(com);
    const btTransform shift(btQuaternion::getIdentity(), -com);
    for (size_t i = 0; i < b.colliders.size(); ++i) {
        ColliderRec* rec = b.colliders[i];
        compound->addChildShape(shift * rec->relative * rec->offset, rec->shape.get());
        rec->childIndex = static_cast<int>(i);
    }
    b.direct = false;
    if (b.colliders.size() == 1) {
        const btTransform only = shift * b.colliders[0]->relative * b.colliders[0]->offset;
        b.direct = only.getOrigin().length2() < 1e-12f &&
                   std::fabs(std::fabs(only.getRotation().getW()) - 1.0f) < 1e-6f;
    }
    if (b.direct) {
        compound = std::make_unique<btCompoundShape>(false);
        b.body->setCollisionShape(b.colliders[0]->shape.get());
    } else {
        b.body->setCollisionShape(compound.get());
    }
    b.compound = std::move(compound);
    b.builtScale = bp.scale;
    b.depth = DepthOf(bt);
    ApplyBodyProperties(b);
    const btTransform world = bodyFrame * btTransform(btQuaternion::getIdentity(), com);
    b.body->setWorldTransform(world);
    b.body->setInterpolationWorldTransform(world);
    b.body->setLinearVelocity(lin);
    b.body->setAngularVelocity(ang);
    b.body->setInterpolationLinearVelocity(lin);
    b.body->setInterpolationAngularVelocity(ang);
    b.writtenPos = bp.pos;
    b.writtenRot = bp.rot;
    b.group = b.rb->isKinematic() ? kGroupKinematic : kGroupDynamic;
    world_->addRigidBody(b.body.get(), b.group, MaskOf(b.group));
    world_->updateSingleAabb(b.body.get());
    if (!b.rb->isKinematic()) b.body->activate(true);
    b.inWorld = true;
    b.dirty = false;
    orderDirty_ = true;
    for (JointRec* j : joints) j->dirty = true;
    structureDirty_ = structureDirty_ || !joints.empty();
}

void WorldImpl::Flush() {
    if (!structureDirty_) return;
    structureDirty_ = false;
    for (size_t i = 0; i < bodies_.size(); ++i)
        if (bodies_[i]->dirty) RebuildBody(*bodies_[i]);
    for (size_t i = 0; i < joints_.size(); ++i)
        if (joints_[i]->dirty) BuildJoint(*joints_[i]);
    // Building joints marks nothing else dirty; whatever is still pending waits for
    // the next structural change (a body arriving).
    structureDirty_ = false;
}

// --- Joints --------------------------------------------------------------------------

void WorldImpl::AddJoint(Joint& j) {
    if (j.rec_) return;
    auto owned = std::make_unique<JointRec>();
    owned->world = this;
    owned->joint = &j;
    owned->index = joints_.size();
    j.rec_ = owned.get();
    joints_.push_back(std::move(owned));
    structureDirty_ = true;
}

void WorldImpl::RemoveJoint(Joint& j) {
    JointRec* rec = j.rec_;
    if (!rec) return;
    TearDownJoint(*rec);
    j.rec_ = nullptr;
    const size_t i = rec->index;
    if (i + 1 != joints_.size()) {
        joints_[i] = std::move(joints_.back());
        joints_[i]->index = i;
    }
    joints_.pop_back();
}

void WorldImpl::JointChanged(Joint& j) {
    JointRec* rec = j.rec_;
    if (!rec) return;
    TearDownJoint(*rec);
    rec->haveRest = false;
    structureDirty_ = true;
}

void WorldImpl::TearDownJoint(JointRec& j) {
    if (j.constraint) {
        world_->removeConstraint(j.constraint.get());
        j.constraint.reset();
    }
    if (j.a) std::erase(j.a->joints, &j);
    if (j.b) std::erase(j.b->joints, &j);
    j.a = j.b = nullptr;
    j.dirty = true;
}

namespace {
// A rotation whose `primary` axis (0 = x, 2 = z) is `dir`, and whose `secondaryAxis`
// lies as close as it can to `hint`.
btQuaternion BasisFrom(const btVector3& dir, int primary, const btVector3& hint,
                       int secondaryAxis) {
    btVector3 p = dir.fuzzyZero() ? btVector3(1, 0, 0) : dir.normalized();
    btVector3 s = hint - p * hint.dot(p);
    if (s.length2() < 1e-8f) {
        btVector3 other = std::fabs(p.x()) < 0.9f ? btVector3(1, 0, 0) : btVector3(0, 1, 0);
        s = other - p * other.dot(p);
    }
    s.normalize();
    btMatrix3x3 m;
    btVector3 cols[3];
    cols[primary] = p;
    cols[secondaryAxis] = s;
    const int third = 3 - primary - secondaryAxis;
    // Right-handed columns, whatever the pair.
    cols[third] = cols[(third + 1) % 3].cross(cols[(third + 2) % 3]);
    m.setValue(cols[0].x(), cols[1].x(), cols[2].x(), cols[0].y(), cols[1].y(), cols[2].y(),
               cols[0].z(), cols[1].z(), cols[2].z());
    btQuaternion q;
    m.getRotation(q);
    return q;
}
}  // namespace

void WorldImpl::BuildJoint(JointRec& j) {
    Joint& jt = *j.joint;
    Rigidbody* ownRb = jt.GetComponent<Rigidbody>();
    BodyRec* a = ownRb ? ownRb->rec_ : nullptr;
    Rigidbody* otherRb = jt.connectedBody();
    BodyRec* b = otherRb ? otherRb->rec_ : nullptr;
    if (jt.wantsConnectedBody_ && !otherRb) return;  // its body is gone: stay slack
    if (!a || !a->inWorld || (otherRb && (!b || !b->inWorld)) || a == b) {
        if (!ownRb)
            Log::Warn("Joint on '{}' needs a Rigidbody on the same object; it does nothing until "
                      "one is added",
                      jt.gameObject().name());
        return;
    }
    if (!j.haveRest) {
        const Pose pa = WorldPose(ownRb->transform());
        const btVector3 anchor = ToBt(pa.pos + pa.rot * (pa.scale * jt.anchor()));
        const btVector3 axis = ToBt(pa.rot * jt.axis());
        btQuaternion basis;
        if (const auto* cj = dynamic_cast<const CharacterJoint*>(&jt)) {
            // Twist about x; swing 1 about z (the swing axis); swing 2 about y.
            basis = BasisFrom(axis, 0, ToBt(pa.rot * cj->swingAxis()), 2);
            // Bullet's twist range is symmetric: centre the frame of A on ours.
            const float mid = (cj->lowTwistLimit() + cj->highTwistLimit()) * 0.5f * math::kDeg2Rad;
            basis = basis * btQuaternion(btVector3(1, 0, 0), mid);
        } else {
            basis = BasisFrom(axis, 2, btVector3(0, 1, 0), 0);
        }
        const btTransform jointWorld(basis, anchor);
        j.restA = ToBt(pa.pos, pa.rot).inverse() * jointWorld;
        if (otherRb) {
            const Pose pb = WorldPose(otherRb->transform());
            j.restB = ToBt(pb.pos, pb.rot).inverse() * jointWorld;
        } else {
            j.restB = jointWorld;
        }
        j.haveRest = true;
    }
    const btTransform frameA = btTransform(btQuaternion::getIdentity(), -ToBt(a->com)) * j.restA;
    const btTransform frameB =
        b ? btTransform(btQuaternion::getIdentity(), -ToBt(b->com)) * j.restB : j.restB;
    btRigidBody& bodyB = b ? *b->body : btTypedConstraint::getFixedBody();
    if (const auto* hj = dynamic_cast<const HingeJoint*>(&jt)) {
        auto hinge = std::make_unique<btHingeConstraint>(*a->body, bodyB, frameA, frameB);
        if (hj->useLimits())
            hinge->setLimit(hj->limits().min * math::kDeg2Rad, hj->limits().max * math::kDeg2Rad);
        j.constraint = std::move(hinge);
    } else if (const auto* cj = dynamic_cast<const CharacterJoint*>(&jt)) {
        auto cone = std::make_unique<btConeTwistConstraint>(*a->body, bodyB, frameA, frameB);
        const float twist = std::fabs(cj->highTwistLimit() - cj->lowTwistLimit()) * 0.5f;
        cone->setLimit(std::max(cj->swing1Limit(), 0.0f) * math::kDeg2Rad,
                       std::max(cj->swing2Limit(), 0.0f) * math::kDeg2Rad, twist * math::kDeg2Rad);
        j.constraint = std::move(cone);
    } else {
        return;
    }
    world_->addConstraint(j.constraint.get(), !jt.enableCollision());
    j.a = a;
    j.b = b;
    a->joints.push_back(&j);
    if (b) b->joints.push_back(&j);
    a->body->activate(true);
    if (b) b->body->activate(true);
    j.dirty = false;
}

}  // namespace engine::physics_detail
