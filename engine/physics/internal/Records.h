// Private to engine/physics: what the world keeps for each registered collider,
// body and joint.
#pragma once

#include <memory>
#include <vector>

#include "engine/physics/internal/BulletCommon.h"

namespace engine {
class Collider;
class Rigidbody;
class Joint;
}  // namespace engine

namespace engine::physics_detail {

struct BodyRec;
struct JointRec;
class WorldImpl;

// World y of a heightfield's surface at (x, z), on the triangles Bullet collides with.
float TerrainHeightAt(const std::vector<float>& heights, int resX, int resZ, const Vector3& origin,
                      float cellX, float cellZ, float scaleY, float x, float z);

// The analytic description of a primitive, in the shape's own frame, world units.
enum class ShapeKind { Box, Sphere, Capsule, Hull, Mesh, Terrain };

struct TerrainData {
    int resX = 0, resZ = 0;
    std::vector<float> heights;  // metres, unscaled
    float minH = 0.0f, maxH = 0.0f;
    // Placement of the grid in the world (updated when the transform moves).
    Vector3 origin{0.0f};  // world corner at the smallest x and z
    float cellX = 1.0f, cellZ = 1.0f;
    float scaleY = 1.0f;
    // Lowest and highest sample of each block of kBlock × kBlock cells (unscaled), for
    // culling long paths.
    static constexpr int kBlock = 8;
    int blocksX = 0, blocksZ = 0;
    std::vector<float> blockMin, blockMax;

    float Sample(int x, int z) const { return heights[static_cast<size_t>(z) * resX + x]; }
    // Lowest and highest sample among the corners of the cells overlapping
    // [x0, x1] × [z0, z1] (world), as world heights: the surface there lies between
    // them. False when the rectangle misses the grid.
    bool HeightRangeOver(float x0, float z0, float x1, float z1, float& lo, float& hi) const;
    bool MaxHeightOver(float x0, float z0, float x1, float z1, float& hi) const {
        float lo;
        return HeightRangeOver(x0, z0, x1, z1, lo, hi);
    }
    float HeightAt(float x, float z) const;  // world y on the collision triangles
};

struct MeshData {
    std::vector<btScalar> vertices;  // x, y, z unscaled
    std::vector<int> indices;
    std::unique_ptr<btTriangleIndexVertexArray> array;
    std::unique_ptr<btBvhTriangleMeshShape> bvh;
};

struct ColliderRec {
    WorldImpl* world = nullptr;
    Collider* collider = nullptr;
    BodyRec* body = nullptr;  // the body it moves with (compound member or attached trigger)
    bool inCompound = false;
    int childIndex = -1;
    int group = 0;
    size_t index = 0;                 // in WorldImpl::colliders_
    size_t followIndex = ~size_t{0};  // in WorldImpl::followers_ while it has its own object

    ShapeKind kind = ShapeKind::Box;
    Vector3 halfExtents{0.5f};      // box
    float radius = 0.5f;            // sphere, capsule
    float halfSegment = 0.0f;       // capsule: half the distance between the cap centres
    int axis = 1;                   // capsule
    std::vector<btVector4> planes;  // hull: outward planes n·x + d = 0

    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<MeshData> mesh;
    std::unique_ptr<TerrainData> terrain;
    std::unique_ptr<btCollisionObject> object;  // own object when not in a compound
    bool shapeDirty = false;

    Pose pose;  // the transform pose the placement was made from
    // The transform's world version `pose` was last checked against (0: never): a
    // follower whose transform has not moved since needs no new pose.
    uint64_t poseVersion = 0;
    Vector3 builtScale{1.0f};                         // scale the shape was built for
    btTransform offset = btTransform::getIdentity();  // shape frame in the object's unscaled frame
    btTransform relative =
        btTransform::getIdentity();  // compound: object frame in the body's frame

    bool needsRecovery = true;  // controller: push out of penetration before the next move

    // World transform of the shape frame (where the ray tests happen).
    btTransform ShapeWorld() const;
};

struct BodyRec {
    WorldImpl* world = nullptr;
    Rigidbody* rb = nullptr;
    size_t index = 0;
    std::unique_ptr<btRigidBody> body;
    std::unique_ptr<btCompoundShape> compound;
    std::vector<ColliderRec*> colliders;  // compound members
    std::vector<ColliderRec*> triggers;   // attached trigger colliders (own objects)
    std::vector<JointRec*> joints;
    Vector3 com{0.0f};  // centre of mass in the object's unscaled frame
    Vector3 writtenPos{0.0f};
    Quaternion writtenRot{1.0f, 0.0f, 0.0f, 0.0f};
    Vector3 builtScale{1.0f};
    Vector3 preStepVelocity{0.0f};
    // The object's world version when it was last seen asleep (0: awake or not
    // seen): while it stays, the body has nothing to follow.
    uint64_t restVersion = 0;
    int depth = 0;
    int group = 0;
    // One collider sitting at the body's frame: the body uses its shape directly
    // (faster, and Bullet's continuous collision only works for convex body shapes).
    bool direct = false;
    bool dirty = true;
    bool inWorld = false;
};

struct JointRec {
    WorldImpl* world = nullptr;
    Joint* joint = nullptr;
    size_t index = 0;
    BodyRec* a = nullptr;
    BodyRec* b = nullptr;  // null: the world
    std::unique_ptr<btTypedConstraint> constraint;
    bool dirty = true;
    // Rest frames in each body's object frame (unscaled), captured at the first build.
    bool haveRest = false;
    btTransform restA = btTransform::getIdentity();
    btTransform restB = btTransform::getIdentity();
};

}  // namespace engine::physics_detail
