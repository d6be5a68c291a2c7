// The physics step: colliders and bodies follow their transforms, Bullet steps,
// transforms follow bodies, then new contacts turn into callbacks.
#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/internal/WorldImpl.h"

namespace engine::physics_detail {

namespace {
// A relative pose that moved less than this is float noise from writing the body.
constexpr float kPoseEpsilon = 1e-5f;
// Contacts further apart than this (metres) are not touching yet (Bullet keeps
// points a little ahead of the contact).
constexpr float kTouchDistance = 0.005f;

// Compares positions by squared distance, so the squared epsilon saves a square root. The rotation
// test takes the absolute dot product because q and -q are the same rotation. For unit quaternions
// that dot is the cosine of half the angle between them, so 1e-5 accepts a turn of up to about
// half a degree.
bool NearlyEqual(const btTransform& a, const btTransform& b) {
    return (a.getOrigin() - b.getOrigin()).length2() < kPoseEpsilon * kPoseEpsilon &&
           std::fabs(std::fabs(a.getRotation().dot(b.getRotation())) - 1.0f) < kPoseEpsilon;
}
}  // namespace

void WorldImpl::SyncFollowers() {
    for (size_t i = 0; i < followers_.size(); ++i) {
        ColliderRec& rec = *followers_[i];
        const Transform& t = rec.collider->transform();
        // A follower whose transform kept its version since the last look stands
        // still. One whose matrix is out of date may have moved: its pose says, and
        // only one that turns out to stand still has its matrix made, so a moving one
        // (bones move every frame) is not worked out twice.
        if (t.worldKnown()) {
            const uint64_t version = t.worldVersion();
            if (version == rec.poseVersion) continue;
            rec.poseVersion = version;
        } else {
            rec.poseVersion = 0;
        }
        const Pose p = WorldPose(t);
        if (p == rec.pose) {
            if (rec.poseVersion == 0) rec.poseVersion = t.worldVersion();
            continue;
        }
        if (ControllerStaysPut(rec, p)) {
            rec.pose = p;
            continue;
        }
        if (p.scale != rec.builtScale) {
            // The object stays registered; only its shape is swapped.
            world_->removeCollisionObject(rec.object.get());
            BuildShape(rec, p.scale);
            rec.object->setCollisionShape(rec.shape.get());
            PlaceOwnObject(rec, p);
            world_->addCollisionObject(rec.object.get(), rec.group, MaskOf(rec.group));
            world_->updateSingleAabb(rec.object.get());
            if (rec.group == kGroupStatic || rec.group == kGroupStaticTrigger)
                rec.object->forceActivationState(ISLAND_SLEEPING);
        } else {
            PlaceOwnObject(rec, p);
        }
        rec.needsRecovery = true;
    }
}

void WorldImpl::SyncBodies(float dt) {
    for (size_t i = 0; i < bodies_.size(); ++i) {
        BodyRec& b = *bodies_[i];
        if (!b.inWorld) continue;
        btRigidBody& body = *b.body;
        const Transform& t = b.rb->transform();
        if (StillAsleep(b)) continue;
        const Pose p = WorldPose(t);
        if (p.scale != b.builtScale) {
            MarkDirty(b);
            continue;
        }
        const btTransform frame = ToBt(p.pos, p.rot);
        if (p.pos != b.writtenPos || p.rot != b.writtenRot) {
            const btTransform w = frame * btTransform(btQuaternion::getIdentity(), ToBt(b.com));
            body.setWorldTransform(w);
            if (!b.rb->isKinematic()) {
                // Game code moved the object: a teleport, velocity kept.
                body.setInterpolationWorldTransform(w);
                body.activate(true);
            }
            b.writtenPos = p.pos;
            b.writtenRot = p.rot;
        }
        // Colliders on child objects (animated parts of a body) move inside the compound.
        bool childMoved = false;
        const btTransform toBody = frame.inverse();
        const btTransform shift(btQuaternion::getIdentity(), -ToBt(b.com));
        for (ColliderRec* rec : b.colliders) {
            const Transform& ct = rec->collider->transform();
            if (&ct == &t) continue;
            const Pose cp = WorldPose(ct);
            if (cp.scale != rec->builtScale) {
                MarkDirty(b);
                break;
            }
            const btTransform rel = toBody * ToBt(cp.pos, cp.rot);
            if (NearlyEqual(rel, rec->relative)) continue;
            if (b.direct) {
                MarkDirty(b);
                break;
            }
            rec->relative = rel;
            rec->pose = cp;
            b.compound->updateChildTransform(rec->childIndex, shift * rel * rec->offset, false);
            childMoved = true;
        }
        if (childMoved) {
            b.compound->recalculateLocalAabb();
            body.activate(true);
        }
        if (dt > 0.0f && !b.rb->isKinematic() && body.isActive()) {
            const float ld = b.rb->drag(), ad = b.rb->angularDrag();
            if (ld > 0.0f)
                body.setLinearVelocity(body.getLinearVelocity() * (1.0f / (1.0f + dt * ld)));
            if (ad > 0.0f)
                body.setAngularVelocity(body.getAngularVelocity() * (1.0f / (1.0f + dt * ad)));
        }
        b.preStepVelocity = FromBt(body.getLinearVelocity());
        NoteRest(b);
    }
}

bool WorldImpl::StillAsleep(const BodyRec& b) const {
    // A sleeping body whose object and parts kept their poses since the last step
    // has nothing to follow: resting corpses are most of a level's bodies.
    if (b.restVersion == 0 || b.body->isActive()) return false;
    const Transform& t = b.rb->transform();
    if (!t.worldKnown() || t.worldVersion() != b.restVersion) return false;
    for (const ColliderRec* rec : b.colliders) {
        const Transform& ct = rec->collider->transform();
        if (&ct != &t && (!ct.worldKnown() || ct.worldVersion() != rec->poseVersion)) return false;
    }
    return true;
}

void WorldImpl::NoteRest(BodyRec& b) {
    b.restVersion = 0;
    if (b.body->isActive() || b.rb->isKinematic()) return;
    const Transform& t = b.rb->transform();
    for (ColliderRec* rec : b.colliders)
        if (const Transform& ct = rec->collider->transform(); &ct != &t)
            rec->poseVersion = ct.worldVersion();
    b.restVersion = t.worldVersion();
}

void WorldImpl::WriteBackBodies() {
    // The sorted order is kept between steps and rebuilt only when flagged; the flag must be set
    // whenever bodies_ or a depth changes, or stale pointers or a wrong order would be used.
    if (orderDirty_) {
        writeOrder_.clear();
        for (auto& b : bodies_) writeOrder_.push_back(b.get());
        // Parents first: writing a parent moves its children, whose own bodies then
        // put them back where they belong.
        std::stable_sort(writeOrder_.begin(), writeOrder_.end(),
                         [](const BodyRec* x, const BodyRec* y) { return x->depth < y->depth; });
        orderDirty_ = false;
    }
    bool anyChild = false;
    for (BodyRec* b : writeOrder_) {
        // Kinematic bodies are driven by their transforms, and sleeping ones have not moved, so
        // neither is written.
        if (!b->inWorld || b->rb->isKinematic() || !b->body->isActive()) continue;
        const btTransform& w = b->body->getWorldTransform();
        const Quaternion r = FromBt(w.getRotation());
        const Vector3 pos = FromBt(w.getOrigin()) - r * b->com;
        Transform& t = b->rb->transform();
        t.SetPositionAndRotation(pos, r);
        anyChild = anyChild || b->depth > 0;
        // Read back from the transform instead of reusing pos and r, so that rounding in the
        // transform cannot look like a teleport to the exact comparison in SyncBodies.
        b->writtenPos = t.position();
        b->writtenRot = t.rotation();
        // Triggers riding on the body go with it now, not a step late.
        for (ColliderRec* trig : b->triggers)
            PlaceOwnObject(*trig, WorldPose(trig->collider->transform()));
    }
    if (!anyChild) return;
    // A child body written before its parent moved would read as teleported: take
    // every written pose again now that all of them are in place.
    for (BodyRec* b : writeOrder_) {
        if (!b->inWorld || b->rb->isKinematic() || b->depth == 0) continue;
        const Pose p = WorldPose(b->rb->transform());
        b->writtenPos = p.pos;
        b->writtenRot = p.rot;
    }
}

void WorldImpl::Step(float dt) {
    // Written as a negation so that a NaN dt is rejected along with zero and negative values.
    if (!(dt > 0.0f)) return;
    Flush();
    SyncFollowers();
    SyncBodies(dt);
    // SyncBodies may have marked bodies dirty after the first Flush; they must be dealt with
    // before the solver runs.
    Flush();
    // With zero substeps Bullet advances exactly once by dt, without accumulating time or
    // interpolating, so the world transforms read next are the solved ones.
    world_->stepSimulation(dt, 0, dt);
    // Transforms are written before any callback runs, so game code sees the poses after the step.
    WriteBackBodies();
    GatherContacts();
    DispatchContacts();
}

void WorldImpl::EndFrame() {
    Flush();
    SyncFollowers();
}

// Lets physics see transform edits without advancing time: no solver step, no drag and no
// callbacks.
void WorldImpl::SyncTransforms() {
    Flush();
    SyncFollowers();
    SyncBodies(0.0f);
    Flush();
}

// --- Contacts ---------------------------------------------------------------------

void WorldImpl::GatherContacts() {
    // Works in four passes: collect touching points per collider pair, sort by key, merge
    // duplicates, then compare with the previous step to find new pairs.
    pairs_.clear();
    const int n = dispatcher_->getNumManifolds();
    for (int i = 0; i < n; ++i) {
        btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
        const int nc = m->getNumContacts();
        if (nc == 0) continue;
        const btCollisionObject* o0 = m->getBody0();
        const btCollisionObject* o1 = m->getBody1();
        if (!LayersCollide(LayerOfObject(o0), LayerOfObject(o1))) continue;
        // A contact's child index selects a collider only on a body object; other objects pass -1.
        const bool compound0 = o0->getUserIndex() == kUserBody;
        const bool compound1 = o1->getUserIndex() == kUserBody;
        for (int k = 0; k < nc; ++k) {
            const btManifoldPoint& pt = m->getContactPoint(k);
            if (pt.getDistance() > kTouchDistance) continue;
            ColliderRec* c0 = ColliderOf(o0, compound0 ? pt.m_index0 : -1);
            ColliderRec* c1 = ColliderOf(o1, compound1 ? pt.m_index1 : -1);
            if (!c0 || !c1 || c0 == c1) continue;
            const bool trigger = c0->collider->isTrigger() || c1->collider->isTrigger();
            if (!trigger) {
                // Controllers report their own contacts (OnControllerColliderHit), and
                // only a moving body makes a collision.
                if (c0->collider->type() == ColliderType::Controller ||
                    c1->collider->type() == ColliderType::Controller)
                    continue;
                // A collider without a body counts as immovable, so static against kinematic
                // yields nothing. Triggers skip this test.
                const bool dyn0 = c0->body && !c0->body->rb->isKinematic();
                const bool dyn1 = c1->body && !c1->body->rb->isKinematic();
                if (!dyn0 && !dyn1) continue;
            }
            uint64_t id0 = c0->collider->InstanceId(), id1 = c1->collider->InstanceId();
            Vector3 normal = FromBt(pt.m_normalWorldOnB);  // from o1 towards o0
            // Ordering by id gives a pair one key whichever way round Bullet lists it. Ids 9 and 4
            // become key (4,9), and a normal of (0,1,0) flips to (0,-1,0), so it still points from
            // c1 towards c0.
            if (id0 > id1) {
                std::swap(id0, id1);
                std::swap(c0, c1);
                normal = -normal;
            }
            PairContact* pc = nullptr;
            // Points of one pair come in a run from the same manifold.
            if (!pairs_.empty() && pairs_.back().key0 == id0 && pairs_.back().key1 == id1)
                pc = &pairs_.back();
            else {
                pairs_.emplace_back();
                pc = &pairs_.back();
                pc->key0 = id0;
                pc->key1 = id1;
                pc->c0 = c0;
                pc->c1 = c1;
                pc->trigger = trigger;
                pc->count = 0;
            }
            // Points beyond the fixed array's capacity are dropped; the pair itself still counts.
            if (pc->count < Collision::kMaxContacts) {
                ContactPoint& cp = pc->points[static_cast<size_t>(pc->count++)];
                cp.point = FromBt((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f);
                cp.normal = normal;
                cp.separation = pt.getDistance();
                cp.thisCollider = c0->collider;
                cp.otherCollider = c1->collider;
            }
        }
    }
    // Both the merge and the comparison with previousPairs_ rely on this order.
    std::sort(pairs_.begin(), pairs_.end(), [](const PairContact& a, const PairContact& b) {
        return a.key0 != b.key0 ? a.key0 < b.key0 : a.key1 < b.key1;
    });
    // Merge the runs of a pair split over several manifolds.
    size_t out = 0;
    // Compacts in place: keys (1,2), (1,2), (1,3) end with out at 2, the second entry's points
    // having joined the first up to the cap.
    for (size_t i = 0; i < pairs_.size(); ++i) {
        if (out > 0 && pairs_[out - 1].key0 == pairs_[i].key0 &&
            pairs_[out - 1].key1 == pairs_[i].key1) {
            PairContact& dst = pairs_[out - 1];
            for (int k = 0; k < pairs_[i].count && dst.count < Collision::kMaxContacts; ++k)
                dst.points[static_cast<size_t>(dst.count++)] =
                    pairs_[i].points[static_cast<size_t>(k)];
            continue;
        }
        if (out != i) pairs_[out] = pairs_[i];
        ++out;
    }
    pairs_.resize(out);

    // New pairs (not touching in the previous step) become events.
    events_.clear();
    // Both lists are sorted and free of duplicates, so p only moves forward. With (1,2), (3,4)
    // before and (1,2), (2,5) now, only (2,5) becomes an event.
    size_t p = 0;
    for (const PairContact& pc : pairs_) {
        while (p < previousPairs_.size() &&
               (previousPairs_[p].key0 < pc.key0 ||
                (previousPairs_[p].key0 == pc.key0 && previousPairs_[p].key1 < pc.key1)))
            ++p;
        if (p < previousPairs_.size() && previousPairs_[p].key0 == pc.key0 &&
            previousPairs_[p].key1 == pc.key1)
            continue;
        PendingEvent& e = events_.emplace_back();
        // Refs let DispatchContacts notice a collider destroyed by an earlier callback.
        e.a = Ref<Collider>(pc.c0->collider);
        e.b = Ref<Collider>(pc.c1->collider);
        e.trigger = pc.trigger;
        if (pc.trigger) continue;
        Rigidbody* rb0 = pc.c0->body ? pc.c0->body->rb : nullptr;
        Rigidbody* rb1 = pc.c1->body ? pc.c1->body->rb : nullptr;
        const Vector3 v0 = pc.c0->body ? pc.c0->body->preStepVelocity : Vector3(0.0f);
        const Vector3 v1 = pc.c1->body ? pc.c1->body->preStepVelocity : Vector3(0.0f);
        // Each side is told about the other. If c0 falls at (0,-5,0) onto a static c1, forA gets a
        // relative velocity of (0,5,0) and forB gets (0,-5,0).
        e.forA.collider = pc.c1->collider;
        e.forA.rigidbody = rb1;
        e.forA.relativeVelocity = v1 - v0;
        e.forA.contactCount = pc.count;
        e.forB.collider = pc.c0->collider;
        e.forB.rigidbody = rb0;
        e.forB.relativeVelocity = v0 - v1;
        e.forB.contactCount = pc.count;
        for (int k = 0; k < pc.count; ++k) {
            const ContactPoint& cp = pc.points[static_cast<size_t>(k)];
            e.forA.contacts[static_cast<size_t>(k)] = cp;
            // B's copy swaps the colliders and negates the normal, so each receiver reads the
            // contact from its own side.
            ContactPoint& mirror = e.forB.contacts[static_cast<size_t>(k)];
            mirror = cp;
            mirror.normal = -cp.normal;
            mirror.thisCollider = cp.otherCollider;
            mirror.otherCollider = cp.thisCollider;
        }
    }
    // This step's pairs become the next baseline. The comparison above reads only their keys, so
    // their collider pointers may go stale.
    previousPairs_.swap(pairs_);
}

namespace {
// The callbacks go to every component of the collider's object, and to the body's
// object too when the collider is a part further down.
template <class F>
void SendToObjects(Collider& receiver, F&& call) {
    GameObject* targets[2] = {&receiver.gameObject(), nullptr};
    if (Rigidbody* rb = receiver.attachedRigidbody(); rb && &rb->gameObject() != targets[0])
        targets[1] = &rb->gameObject();
    for (GameObject* go : targets) {
        // Tested just before each target's turn, because callbacks on the first object may disable
        // or destroy the second.
        if (!go || !go->activeInHierarchy() || go->destroyRequested()) continue;
        const auto& comps = go->components();
        // Indexing and rereading the size tolerate a callback that adds components, which could
        // invalidate iterators.
        for (size_t i = 0; i < comps.size(); ++i) {
            Component* c = comps[i].get();
            if (c && !c->destroyRequested()) call(*c);
        }
    }
}
}  // namespace

void WorldImpl::DispatchContacts() {
    for (size_t i = 0; i < events_.size(); ++i) {
        // A callback may destroy or disable either side; check before each half.
        PendingEvent& e = events_[i];
        Collider* a = e.a.Get();
        Collider* b = e.b.Get();
        if (!a || !b) continue;
        if (e.trigger) {
            SendToObjects(*a, [&](Component& c) {
                // Looked up again for each component, since the previous callback may have
                // destroyed the other collider.
                if (Collider* other = e.b.Get()) c.OnTriggerEnter(*other);
            });
            if (e.a && e.b)
                SendToObjects(*e.b.Get(), [&](Component& c) {
                    if (Collider* other = e.a.Get()) c.OnTriggerEnter(*other);
                });
        } else {
            SendToObjects(*a, [&](Component& c) {
                if (e.b) c.OnCollisionEnter(e.forA);
            });
            if (e.a && e.b)
                SendToObjects(*e.b.Get(), [&](Component& c) {
                    if (e.a) c.OnCollisionEnter(e.forB);
                });
        }
    }
    events_.clear();
}

}  // namespace engine::physics_detail
