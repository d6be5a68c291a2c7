// Private to engine/physics: Bullet's headers and the conversions between its types
// and the engine's. Nothing outside this folder may include it.
#pragma once

#include <BulletCollision/CollisionDispatch/btCollisionWorld.h>
#include <BulletCollision/CollisionShapes/btConvexPolyhedron.h>
#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>
#include <BulletCollision/CollisionShapes/btScaledBvhTriangleMeshShape.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <btBulletDynamicsCommon.h>

#include "engine/math/Math.h"

namespace engine {
class Transform;
}

namespace engine::physics_detail {

inline btVector3 ToBt(const Vector3& v) {
    return btVector3(v.x, v.y, v.z);
}
inline Vector3 FromBt(const btVector3& v) {
    return Vector3(static_cast<float>(v.x()), static_cast<float>(v.y()), static_cast<float>(v.z()));
}
inline btQuaternion ToBt(const Quaternion& q) {
    return btQuaternion(q.x, q.y, q.z, q.w);
}
inline Quaternion FromBt(const btQuaternion& q) {
    return Quaternion(static_cast<float>(q.w()), static_cast<float>(q.x()),
                      static_cast<float>(q.y()), static_cast<float>(q.z()));
}
inline btTransform ToBt(const Vector3& p, const Quaternion& r) {
    return btTransform(ToBt(r), ToBt(p));
}

// World pose of a transform gathered in one walk up the hierarchy; the same numbers
// Transform::position(), rotation() and lossyScale() give.
struct Pose {
    Vector3 pos{0.0f};
    Quaternion rot{1.0f, 0.0f, 0.0f, 0.0f};
    Vector3 scale{1.0f};

    bool operator==(const Pose& o) const {
        return pos == o.pos && rot == o.rot && scale == o.scale;
    }
};
Pose WorldPose(const Transform& t);

// Collision groups of the broadphase. Static colliders meet only bodies; kinematic
// objects (kinematic bodies, character controllers) meet bodies and triggers; a
// trigger meets whatever moves.
enum Group : int {
    kGroupStatic = 1 << 0,
    kGroupDynamic = 1 << 1,
    kGroupKinematic = 1 << 2,
    kGroupStaticTrigger = 1 << 3,
    kGroupBodyTrigger = 1 << 4,
};
constexpr int kGroupAll = 0x1f;
constexpr int MaskOf(int group) {
    switch (group) {
        case kGroupStatic:
            return kGroupDynamic | kGroupBodyTrigger;
        case kGroupDynamic:
            return kGroupAll;
        case kGroupKinematic:
            return kGroupDynamic | kGroupStaticTrigger | kGroupBodyTrigger;
        case kGroupStaticTrigger:
            return kGroupDynamic | kGroupKinematic | kGroupBodyTrigger;
        default:
            return kGroupAll;
    }
}

// btCollisionObject::getUserIndex() tells what the user pointer is.
enum UserKind : int { kUserNone = 0, kUserCollider = 1, kUserBody = 2 };

}  // namespace engine::physics_detail
