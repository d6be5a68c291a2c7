// Private to engine/physics: the Bullet world behind PhysicsWorld, with the records
// of every registered component and the per-step scratch buffers.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collision.h"
#include "engine/physics/ControllerColliderHit.h"
#include "engine/physics/Physics.h"
#include "engine/physics/internal/DynamicsWorld.h"
#include "engine/physics/internal/Records.h"

namespace engine {
class Collider;
class Rigidbody;
class Joint;
class GameObject;
}  // namespace engine

namespace engine::physics_detail {

// A ray prepared once and shared by every test along it (so that a path query and a
// plain cast give bit-identical answers).
struct Ray {
    Vector3 origin{0.0f};
    Vector3 dir{0.0f};  // unit
    float length = 0.0f;
};
// The layer of the object a Bullet object stands for (a body: its own object's).
int LayerOfObject(const btCollisionObject* o);

bool PrepareRay(const Vector3& origin, const Vector3& direction, float maxDistance, Ray& out);

// A collider that a chunk of a path query may hit, with the box that holds its shape.
struct PathCandidate {
    const ColliderRec* rec;
    btVector3 mn, mx;
};

struct RayFilter {
    uint32_t layerMask = kDefaultRaycastLayers;
    bool hitTriggers = false;
    bool hitBackfaces = false;
};

class WorldImpl {
public:
    WorldImpl();
    ~WorldImpl();

    // --- Registration (called by the components) ---
    void AddCollider(Collider& c);
    void RemoveCollider(Collider& c);
    void ColliderChanged(Collider& c);  // shape fields or trigger flag
    void AddBody(Rigidbody& rb);
    void RemoveBody(Rigidbody& rb);
    void BodyChanged(Rigidbody& rb);
    void AddJoint(Joint& j);
    void RemoveJoint(Joint& j);
    void JointChanged(Joint& j);

    // --- Frame ---
    void Step(float dt);
    void EndFrame();
    void SyncTransforms();
    // Applies pending structural changes (compounds, bodies, joints).
    void Flush();

    Vector3 gravity() const { return gravity_; }
    void SetGravity(const Vector3& g);

    // --- Queries ---
    bool Raycast(const Ray& ray, const RayFilter& f, RaycastHit* hit);
    int RaycastAll(const Ray& ray, const RayFilter& f, std::vector<RaycastHit>& hits);
    int PathQuery(std::span<const Vector3> points, const PathHitCallback& onHits,
                  const RayFilter& f, float segmentLength);
    bool RaycastCollider(const ColliderRec& rec, const Ray& ray, bool hitBackfaces,
                         RaycastHit& hit);
    RayFilter MakeFilter(uint32_t mask, QueryTriggerInteraction q) const;

    // --- Layers ---
    void IgnoreLayerCollision(int a, int b, bool ignore);
    bool LayersCollide(int a, int b) const { return (layerCollides_[a & 31] >> (b & 31)) & 1u; }
    bool queriesHitTriggers = false;
    bool queriesHitBackfaces = false;

    // --- Character controllers ---
    CollisionFlags MoveController(CharacterController& cc, const Vector3& motion);

    // --- Reading ---
    const std::vector<std::unique_ptr<ColliderRec>>& colliders() const { return colliders_; }
    const std::vector<std::unique_ptr<BodyRec>>& bodies() const { return bodies_; }
    int jointsInWorld() const;
    btDiscreteDynamicsWorld& world() { return *world_; }
    const btDiscreteDynamicsWorld& world() const { return *world_; }
    // The collider a contact or sweep result refers to (child index for compounds).
    static ColliderRec* ColliderOf(const btCollisionObject* obj, int childIndex);
    static const JointRec* RecOf(const Joint& j);

private:
    // Colliders and bodies.
    BodyRec* FindBodyFor(const GameObject& go, const BodyRec* except) const;
    void Attach(ColliderRec& rec, BodyRec* body);
    void Detach(ColliderRec& rec);
    void BuildShape(ColliderRec& rec, const Vector3& scale);
    void PlaceOwnObject(ColliderRec& rec, const Pose& pose);
    // Whether `pose` leaves a controller's capsule where it is (within float noise).
    bool ControllerStaysPut(const ColliderRec& rec, const Pose& pose) const;
    void AddOwnObject(ColliderRec& rec);
    void RemoveOwnObject(ColliderRec& rec);
    void RebuildBody(BodyRec& b);
    void ApplyBodyProperties(BodyRec& b);
    void RemoveBodyFromWorld(BodyRec& b);
    // Wakes every body touching `object`, which is about to leave the world: one asleep
    // on it (a corpse on an older corpse) would otherwise stay lying on nothing.
    void WakeWhatTouches(const btCollisionObject& object);
    void TearDownJoint(JointRec& j);
    void BuildJoint(JointRec& j);
    void MarkDirty(BodyRec& b);
    void CollectSubtreeColliders(const GameObject& go, const GameObject& bodyObject,
                                 std::vector<Collider*>& out) const;

    // Steps.
    void SyncFollowers();
    void SyncBodies(float dt);
    bool StillAsleep(const BodyRec& b) const;
    void NoteRest(BodyRec& b);
    void WriteBackBodies();
    void GatherContacts();
    void DispatchContacts();

    // Controllers.
    struct Sweep;
    bool SweepCapsule(ColliderRec& rec, const btVector3& from, const btVector3& to, Sweep& out);
    void RecoverFromPenetration(ColliderRec& rec, btVector3& center);
    // The steps of MoveController, in the order they happen (ControllerMove.cpp).
    struct ControllerMotion;
    struct MovePass;
    void FollowPlacedController(CharacterController& cc, ColliderRec& rec);
    MovePass MovePasses(const ControllerMotion& m, btVector3 center, float step);
    float SweepUp(const ControllerMotion& m, btVector3& c, float distance, MovePass& r);
    void SlideAlong(const ControllerMotion& m, btVector3& c, MovePass& r);
    void SettleDown(const ControllerMotion& m, btVector3& c, float distance, MovePass& r);
    void KeepAboveTerrains(const ControllerMotion& m, btVector3& end, CollisionFlags& flags);
    void RecordControllerHit(const ControllerMotion& m, const Sweep& s, const btVector3& dir,
                             float moved);
    void DeliverControllerHits(CharacterController& cc);

    std::unique_ptr<btDefaultCollisionConfiguration> config_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<btBroadphaseInterface> broadphase_;
    std::unique_ptr<btOverlapFilterCallback> filter_;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
    std::unique_ptr<DynamicsWorld> world_;

    Vector3 gravity_{0.0f, -9.81f, 0.0f};
    std::array<uint32_t, 32> layerCollides_{};

    std::vector<std::unique_ptr<ColliderRec>> colliders_;
    std::vector<ColliderRec*> followers_;  // colliders with their own object
    std::vector<ColliderRec*> terrains_;
    std::vector<std::unique_ptr<BodyRec>> bodies_;
    std::vector<BodyRec*> writeOrder_;  // bodies sorted parents first
    std::vector<std::unique_ptr<JointRec>> joints_;
    bool structureDirty_ = false;
    bool orderDirty_ = false;

    // Contacts: pairs seen in the last step, to report each pair once when it begins.
    struct PairContact {
        uint64_t key0 = 0, key1 = 0;  // instance ids, key0 < key1
        ColliderRec* c0 = nullptr;    // the collider with id key0
        ColliderRec* c1 = nullptr;
        bool trigger = false;
        int count = 0;
        std::array<ContactPoint, Collision::kMaxContacts> points{};  // normals point at c0
    };
    std::vector<PairContact> pairs_;
    std::vector<PairContact> previousPairs_;
    struct PendingEvent {
        Ref<Collider> a, b;
        bool trigger = false;
        Collision forA, forB;
    };
    std::vector<PendingEvent> events_;

    // Query scratch.
    std::vector<PathCandidate> pathCands_;
    std::vector<const ColliderRec*> pathTerrains_;
    std::vector<RaycastHit> segmentHits_;
    std::vector<ControllerColliderHit> controllerHits_;
};

}  // namespace engine::physics_detail
