// The physics world's colliders: their Bullet shapes, their own collision objects, attaching them
// to bodies.
#include "engine/physics/internal/WorldImpl.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/TerrainCollider.h"
#include "engine/util/Log.h"

namespace engine::physics_detail {

namespace {

// Floor for half extents, radii, terrain cell sizes and the terrain's height scale. A zero size or
// scale thus still gives a shape with some extent, and the divisions by `cellX` and `cellZ` in the
// height queries stay finite.
constexpr float kMinExtent = 1e-4f;

float MaxAbs(float a, float b) {
    return std::max(std::fabs(a), std::fabs(b));
}

// One builder per kind of collider: `scale` is the object's world scale, `s` its
// size per axis without its sign.
void BuildBox(ColliderRec& rec, const BoxCollider& b, const Vector3& scale, const Vector3& s) {
    rec.kind = ShapeKind::Box;
    // Size 2 under scale -3 gives |2 * 3| * 0.5 = 3; the sign of the scale matters only for the
    // centre offset.
    rec.halfExtents = glm::max(glm::abs(b.size() * s) * 0.5f, Vector3(kMinExtent));
    auto box = std::make_unique<btBoxShape>(ToBt(rec.halfExtents));
    // Bullet rounds box corners by its margin; keep that small beside small boxes.
    const float smallest = std::min({rec.halfExtents.x, rec.halfExtents.y, rec.halfExtents.z});
    // A smallest half extent of 0.1 gives a margin of 0.02; from 0.2 upwards the cap of 0.04
    // applies.
    box->setMargin(std::min(0.04f, smallest * 0.2f));
    rec.shape = std::move(box);
    // The signed scale is used here, so a mirrored object carries its collider's centre over to
    // the other side.
    rec.offset.setOrigin(ToBt(b.center() * scale));
}

void BuildSphere(ColliderRec& rec, const SphereCollider& sp, const Vector3& scale,
                 const Vector3& s) {
    rec.kind = ShapeKind::Sphere;
    // A sphere cannot be squashed, so the largest axis decides: radius 0.5 under scale (1, 3, 2)
    // becomes 1.5.
    rec.radius = std::max(std::fabs(sp.radius()) * std::max({s.x, s.y, s.z}), kMinExtent);
    rec.shape = std::make_unique<btSphereShape>(rec.radius);
    rec.offset.setOrigin(ToBt(sp.center() * scale));
}

// Capsules and character controllers: a capsule along one axis.
void BuildCapsule(ColliderRec& rec, const Collider& c, const Vector3& scale, const Vector3& s) {
    float radius, height;
    Vector3 center;
    int axis = 1;
    if (c.type() == ColliderType::Capsule) {
        const auto& cap = static_cast<const CapsuleCollider&>(c);
        axis = cap.direction();
        // The two axes across the capsule, found by wrapping round: axis 1 (y) takes indices 2 and
        // 0. The larger scale wins, as the cross section has to stay round.
        radius = cap.radius() * MaxAbs(s[(axis + 1) % 3], s[(axis + 2) % 3]);
        height = cap.height() * s[axis];
        center = cap.center();
    } else {
        // This cast relies on BuildShape sending only Capsule and Controller colliders here. A
        // controller has no direction field, so its axis stays 1 (y).
        const auto& cc = static_cast<const CharacterController&>(c);
        radius = cc.radius() * MaxAbs(s.x, s.z);
        height = cc.height() * s.y;
        center = cc.center();
    }
    rec.kind = ShapeKind::Capsule;
    rec.axis = axis;
    rec.radius = std::max(std::fabs(radius), kMinExtent);
    // `height` counts both caps, while Bullet wants the distance between the cap centres. Height 2
    // with radius 0.5 leaves a half segment of 0.5; height 0.8 would leave -0.1, which is held at
    // 0 and gives a sphere.
    rec.halfSegment = std::max(0.0f, height * 0.5f - rec.radius);
    const float seg = rec.halfSegment * 2.0f;
    if (axis == 0)
        rec.shape = std::make_unique<btCapsuleShapeX>(rec.radius, seg);
    else if (axis == 2)
        rec.shape = std::make_unique<btCapsuleShapeZ>(rec.radius, seg);
    else
        rec.shape = std::make_unique<btCapsuleShape>(rec.radius, seg);
    rec.offset.setOrigin(ToBt(center * scale));
}

void BuildMesh(ColliderRec& rec, const MeshCollider& m, const Vector3& scale) {
    // `inCompound` must be settled before the shape is built, since it decides between hull and
    // triangles; Attach sets it first.
    const bool hull = m.convex() || rec.inCompound;
    if (!m.convex() && rec.inCompound)
        Log::Warn("MeshCollider on '{}': a body can only carry convex meshes; using the "
                  "hull of the mesh (set convex, or remove the Rigidbody)",
                  m.gameObject().name());
    // With nothing to build from, an empty shape keeps `rec.shape` non-null for BuildShape and for
    // the collision object. The kind is Mesh even for a convex collider, and `rec.mesh` stays
    // null, which NarrowPhase takes as no hit.
    if (m.vertices().empty() || (!hull && m.indices().size() < 3)) {
        rec.kind = ShapeKind::Mesh;
        rec.shape = std::make_unique<btEmptyShape>();
        return;
    }
    if (hull) {
        rec.kind = ShapeKind::Hull;
        auto h = std::make_unique<btConvexHullShape>();
        // The scale is baked into the points. Passing false puts off the bounding box, which is
        // then computed once after the last point rather than for each one.
        for (const Vector3& v : m.vertices()) h->addPoint(ToBt(v * scale), false);
        h->recalcLocalAabb();
        h->setMargin(0.0f);
        h->initializePolyhedralFeatures();
        // The face planes, in the shape's own frame, are what NarrowPhase tests rays against for a
        // hull; Bullet's own ray test is not used for it.
        if (const btConvexPolyhedron* poly = h->getConvexPolyhedron())
            for (int f = 0; f < poly->m_faces.size(); ++f) {
                const auto& pl = poly->m_faces[f].m_plane;
                rec.planes.emplace_back(pl[0], pl[1], pl[2], pl[3]);
            }
        rec.shape = std::move(h);
    } else {
        rec.kind = ShapeKind::Mesh;
        // Bullet's vertex array and tree only point at these buffers, so MeshData owns them and is
        // kept in the record for as long as the shape is in use.
        auto md = std::make_unique<MeshData>();
        md->vertices.reserve(m.vertices().size() * 3);
        for (const Vector3& v : m.vertices()) {
            md->vertices.push_back(v.x);
            md->vertices.push_back(v.y);
            md->vertices.push_back(v.z);
        }
        md->indices.assign(m.indices().begin(), m.indices().end());
        // Indices are read in threes and a remainder is ignored: 7 indices make 2 triangles.
        md->array = std::make_unique<btTriangleIndexVertexArray>(
            static_cast<int>(md->indices.size() / 3), md->indices.data(),
            static_cast<int>(3 * sizeof(int)), static_cast<int>(m.vertices().size()),
            md->vertices.data(), static_cast<int>(3 * sizeof(btScalar)));
        // The tree is built over unscaled vertices; the wrapper below applies the scale, mirroring
        // included.
        md->bvh = std::make_unique<btBvhTriangleMeshShape>(md->array.get(), true);
        rec.shape = std::make_unique<btScaledBvhTriangleMeshShape>(md->bvh.get(), ToBt(scale));
        rec.mesh = std::move(md);
    }
}

// Takes only the unsigned scale: a terrain is not mirrored, and PlaceOwnObject does not rotate it
// either.
void BuildTerrain(ColliderRec& rec, const TerrainCollider& t, const Vector3& s) {
    rec.kind = ShapeKind::Terrain;
    // One cell needs two samples on each axis. Below that `rec.terrain` stays null, which the ray
    // and path queries check before using it.
    if (t.resolutionX() < 2 || t.resolutionZ() < 2) {
        rec.shape = std::make_unique<btEmptyShape>();
        return;
    }
    auto td = std::make_unique<TerrainData>();
    td->resX = t.resolutionX();
    td->resZ = t.resolutionZ();
    // A copy of the samples, because Bullet keeps a raw pointer to them. Moving the owning pointer
    // into the record later does not move this buffer.
    td->heights = t.heights();
    auto [mn, mx] = std::minmax_element(td->heights.begin(), td->heights.end());
    td->minH = *mn;
    td->maxH = *mx;
    // A flat field at height 5 gets the range 5 to 5.001, so its box keeps some thickness.
    if (td->maxH - td->minH < 1e-3f) td->maxH = td->minH + 1e-3f;
    // The y of `size()` is the extent along world z. Five samples over a size of 100 at scale 1
    // make four cells of 25.
    td->cellX = std::max(t.size().x * s.x / static_cast<float>(td->resX - 1), kMinExtent);
    td->cellZ = std::max(t.size().y * s.z / static_cast<float>(td->resZ - 1), kMinExtent);
    td->scaleY = std::max(s.y, kMinExtent);
    // Rounds the number of cells (`resX - 1`) up to whole blocks: kBlock + 1 samples fill exactly
    // one block, one sample more starts a second.
    td->blocksX = (td->resX - 2) / TerrainData::kBlock + 1;
    td->blocksZ = (td->resZ - 2) / TerrainData::kBlock + 1;
    td->blockMax.assign(static_cast<size_t>(td->blocksX) * td->blocksZ, -BT_LARGE_FLOAT);
    td->blockMin.assign(static_cast<size_t>(td->blocksX) * td->blocksZ, BT_LARGE_FLOAT);
    for (int z = 0; z < td->resZ; ++z)
        for (int x = 0; x < td->resX; ++x) {
            // A sample on a block border belongs to both blocks.
            const float h = td->Sample(x, z);
            // The last sample can lie one past the last block: with kBlock + 1 samples, x = kBlock
            // divides to 1 while block 0 is the only one. The clamp brings it back to 0, and `bx0`
            // then becomes -1, hence the max with 0 in the loops.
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
    // The 1 makes y the up axis. The false keeps the cell diagonal from (x + 1, z) to (x, z + 1),
    // the split that RayTerrain and TerrainHeightAt also use; all three have to agree.
    auto shape = std::make_unique<btHeightfieldTerrainShape>(td->resX, td->resZ, td->heights.data(),
                                                             td->minH, td->maxH, 1, false);
    shape->setLocalScaling(btVector3(td->cellX, td->scaleY, td->cellZ));
    // Bullet centres a heightfield on the middle of its box, whereas the terrain's position is its
    // first corner. Five samples of cell 25 shift it by 50, and heights 2 to 6 at scale 1 by 4.
    rec.offset.setOrigin(btVector3(td->cellX * (td->resX - 1) * 0.5f,
                                   (td->minH + td->maxH) * 0.5f * td->scaleY,
                                   td->cellZ * (td->resZ - 1) * 0.5f));
    rec.shape = std::move(shape);
    rec.terrain = std::move(td);
}

}  // namespace

// Rebuilds everything derived from the collider's fields and `scale`. It leaves `rec.object`
// alone, which holds a raw pointer to the shape, so an object that exists already has to be given
// the new one. Each kind of collider must leave a shape behind, as the last line dereferences it.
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
        case ColliderType::Box:
            BuildBox(rec, static_cast<const BoxCollider&>(c), scale, s);
            break;
        case ColliderType::Sphere:
            BuildSphere(rec, static_cast<const SphereCollider&>(c), scale, s);
            break;
        case ColliderType::Capsule:
        case ColliderType::Controller:
            BuildCapsule(rec, c, scale, s);
            break;
        case ColliderType::Mesh:
            BuildMesh(rec, static_cast<const MeshCollider&>(c), scale);
            break;
        case ColliderType::Terrain:
            BuildTerrain(rec, static_cast<const TerrainCollider&>(c), s);
            break;
    }
    // ColliderOf goes from a compound's child shape back to its record through this pointer.
    rec.shape->setUserPointer(&rec);
}

// Moves the collider's own object to `pose`. Scale is not applied here: it is already baked into
// the shape and offset, so a changed scale needs BuildShape first.
void WorldImpl::PlaceOwnObject(ColliderRec& rec, const Pose& pose) {
    rec.pose = pose;
    if (!rec.object) return;
    btTransform w;
    if (rec.kind == ShapeKind::Terrain) {
        w.setIdentity();
        w.setOrigin(ToBt(pose.pos) + rec.offset.getOrigin());
        // The height and ray queries measure from this origin, so it has to move together with the
        // Bullet object.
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
    // The handle is null until the object joins the world, as on the first call from AddOwnObject.
    // Afterwards the box must be refreshed here, since Bullet is told not to update all boxes at
    // every step.
    if (rec.object->getBroadphaseHandle()) world_->updateSingleAabb(rec.object.get());
}

bool WorldImpl::ControllerStaysPut(const ColliderRec& rec, const Pose& pose) const {
    // A controller's capsule stands upright whatever its object's rotation, so an
    // animal turning on the spot moves nothing: no new placement, and no push out of
    // penetration (a contact query) before its next move.
    constexpr float kSame = 1e-5f;
    // A changed scale means a new shape, so the capsule cannot count as staying put.
    if (!rec.object || rec.collider->type() != ColliderType::Controller ||
        pose.scale != rec.builtScale)
        return false;
    // The same centre as PlaceOwnObject computes. An offset of (0, 1, 0) is unmoved by a turn
    // about y, but (0.5, 0, 0) swings round and counts as a move.
    const Vector3 centre = pose.pos + pose.rot * FromBt(rec.offset.getOrigin());
    return math::SqrMagnitude(centre - FromBt(rec.object->getWorldTransform().getOrigin())) <
           kSame * kSame;
}

// Expects the shape, group and pose to be set already, as Attach does.
void WorldImpl::AddOwnObject(ColliderRec& rec) {
    rec.object = std::make_unique<btCollisionObject>();
    rec.object->setCollisionShape(rec.shape.get());
    rec.object->setUserPointer(&rec);
    // The overlap filter and layer lookup read this index to know which record type the user
    // pointer holds, so both are set before the object enters the world.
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

// Waking comes first, while the object is still in the world with its contacts. The follower list
// is then closed by moving its last entry into the gap: removing A from [A, B, C] leaves [C, B],
// with C's index now 0.
void WorldImpl::RemoveOwnObject(ColliderRec& rec) {
    if (!rec.object) return;
    WakeWhatTouches(*rec.object);
    world_->removeCollisionObject(rec.object.get());
    rec.object.reset();
    if (rec.followIndex < followers_.size()) {
        ColliderRec* last = followers_.back();
        followers_[rec.followIndex] = last;
        last->followIndex = rec.followIndex;
        followers_.pop_back();
    }
    // The largest size_t means "not in the list" and fails the bounds check above.
    rec.followIndex = ~size_t{0};
}

// Walks from the object itself up through its parents to the nearest Rigidbody registered with a
// world. `except` is passed over and the search goes on above it; null means no body.
BodyRec* WorldImpl::FindBodyFor(const GameObject& go, const BodyRec* except) const {
    for (const Transform* t = &go.transform(); t; t = t->parent()) {
        if (auto* rb = t->gameObject().GetComponent<Rigidbody>();
            rb && rb->rec_ && rb->rec_ != except)
            return rb->rec_;
    }
    return nullptr;
}

// Gives a detached record one of two roles. A solid collider under a body becomes part of that
// body's shape and has no object of its own; triggers, controllers and colliders without a body
// get their own object at once.
void WorldImpl::Attach(ColliderRec& rec, BodyRec* body) {
    Collider& c = *rec.collider;
    rec.body = body;
    rec.poseVersion = 0;  // seen afresh in its new role
    if (body && !c.isTrigger() && c.type() != ColliderType::Controller) {
        rec.inCompound = true;
        rec.shapeDirty = true;  // built by RebuildBody with the body's frame
        body->colliders.push_back(&rec);
        MarkDirty(*body);
        return;
    }
    rec.inCompound = false;
    rec.childIndex = -1;
    // The trigger keeps its own object, but `rec.body` lets the overlap filter stop it from
    // pairing with the body it rides on.
    if (body) body->triggers.push_back(&rec);
    if (c.type() == ColliderType::Controller)
        rec.group = kGroupKinematic;
    else if (c.isTrigger())
        rec.group = body ? kGroupBodyTrigger : kGroupStaticTrigger;
    else
        rec.group = kGroupStatic;
    // The order matters: the pose supplies the scale for the shape, and AddOwnObject needs both.
    rec.pose = WorldPose(c.transform());
    BuildShape(rec, rec.pose.scale);
    AddOwnObject(rec);
    rec.needsRecovery = true;
}

// Undoes Attach for whichever role the record has, leaving the record registered and ready to be
// attached again.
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

// Does nothing if the collider is registered already. Records are held by unique_ptr, so the raw
// pointers to them stay valid when the vector grows.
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
    // A controller moves by itself, so it is not joined to a Rigidbody above it.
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
    // The index is copied because the move below destroys the record. The last record takes the
    // free slot and its index is updated; if the removed one is last, pop_back alone destroys it.
    const size_t i = rec->index;
    if (i + 1 != colliders_.size()) {
        colliders_[i] = std::move(colliders_.back());
        colliders_[i]->index = i;
    }
    colliders_.pop_back();
}

// Keeps the record, and with it its index and terrain list entry, but looks up the body afresh, so
// a different Rigidbody above the object is picked up too.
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

}  // namespace engine::physics_detail
