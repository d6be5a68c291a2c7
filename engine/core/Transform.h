// Transform: position, rotation and scale of a GameObject, and its place in the
// hierarchy (parent and ordered children).
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace engine {

enum class Space { World, Self };

class Transform final : public Component {
public:
    // --- Hierarchy ---
    Transform* parent() const { return parent_; }
    // worldPositionStays keeps the world pose; otherwise the local values are kept.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int index) const;
    const std::vector<Transform*>& children() const { return children_; }
    Transform& root();
    // Direct child by name, or a "/"-separated path of names below this one.
    Transform* Find(std::string_view nameOrPath) const;
    // Depth-first search of every descendant by name.
    Transform* FindDeep(std::string_view name) const;
    bool IsChildOf(const Transform& ancestor) const;
    int GetSiblingIndex() const;

    // --- Local pose ---
    const Vector3& localPosition() const { return localPosition_; }
    void SetLocalPosition(const Vector3& p) {
        localPosition_ = p;
        Moved();
    }
    const Quaternion& localRotation() const { return localRotation_; }
    void SetLocalRotation(const Quaternion& r) {
        localRotation_ = math::Normalize(r);
        Moved();
    }
    const Vector3& localScale() const { return localScale_; }
    void SetLocalScale(const Vector3& s) {
        localScale_ = s;
        Moved();
    }
    Vector3 localEulerAngles() const { return math::EulerAngles(localRotation_); }
    void SetLocalEulerAngles(const Vector3& degrees) {
        localRotation_ = math::Euler(degrees);
        Moved();
    }

    // --- World pose ---
    Vector3 position() const;
    void SetPosition(const Vector3& p);
    Quaternion rotation() const;
    void SetRotation(const Quaternion& r);
    Vector3 eulerAngles() const { return math::EulerAngles(rotation()); }
    void SetEulerAngles(const Vector3& degrees) { SetRotation(math::Euler(degrees)); }
    // Product of the scales up the hierarchy (ignores skew from rotated parents).
    Vector3 lossyScale() const;
    void SetPositionAndRotation(const Vector3& p, const Quaternion& r);

    Vector3 forward() const { return rotation() * math::kForward; }
    Vector3 right() const { return rotation() * math::kRight; }
    Vector3 up() const { return rotation() * math::kUp; }
    void SetForward(const Vector3& f) { SetRotation(math::LookRotation(f, math::kUp)); }

    // Kept from one call to the next until this transform or one above it moves:
    // most of a scene stands still, and every frame asks for its matrices.
    const Matrix4& localToWorldMatrix() const;
    // Changes whenever localToWorldMatrix() does (never 0): a caller that keeps
    // something worked out from the pose compares it to know when to redo it.
    uint64_t worldVersion() const;
    // Whether the kept matrix is up to date: false once this transform or one above it
    // moved, until the matrix is asked for. Lets a caller that would only compare the
    // version skip making a matrix it does not need.
    bool worldKnown() const { return !worldStale_; }
    Matrix4 worldToLocalMatrix() const;
    Vector3 TransformPoint(const Vector3& local) const;
    Vector3 InverseTransformPoint(const Vector3& world) const;
    Vector3 TransformDirection(const Vector3& local) const { return rotation() * local; }
    Vector3 InverseTransformDirection(const Vector3& world) const;
    Vector3 TransformVector(const Vector3& local) const;

    // --- Movement ---
    void Translate(const Vector3& offset, Space relativeTo = Space::Self);
    void Rotate(const Vector3& eulerDegrees, Space relativeTo = Space::Self);
    void Rotate(const Vector3& axis, float degrees, Space relativeTo = Space::Self);
    // Turns +z toward the target, +y toward worldUp.
    void LookAt(const Vector3& target, const Vector3& worldUp = math::kUp);
    void LookAt(const Transform& target, const Vector3& worldUp = math::kUp) {
        LookAt(target.position(), worldUp);
    }

    ~Transform() override;

private:
    friend class GameObject;
    friend class World;
    Transform() = default;
    void DetachFromParent();
    // This transform and all below it need their world matrix again. One already
    // stale has every descendant stale too (a matrix is only made after its
    // parent's), so the walk stops there.
    void Moved() {
        if (!worldStale_) MarkStale();
    }
    void MarkStale();

    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    Vector3 localPosition_{0.0f};
    Quaternion localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    Vector3 localScale_{1.0f};
    mutable Matrix4 world_{1.0f};
    mutable uint64_t worldVersion_ = 0;
    mutable bool worldStale_ = true;
};

}  // namespace engine
