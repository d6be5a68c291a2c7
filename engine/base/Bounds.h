// Bounds: an axis-aligned box given by centre and half-extents, in world or local space.
#pragma once

#include <algorithm>

#include "engine/math/Math.h"

namespace engine {

struct Bounds {
    Vector3 center{0.0f};
    Vector3 extents{0.0f};  // half the size on each axis; negative means empty

    static Bounds FromMinMax(const Vector3& mn, const Vector3& mx) {
        return {(mn + mx) * 0.5f, (mx - mn) * 0.5f};
    }
    // An empty box that any Encapsulate replaces.
    static Bounds Empty() { return {Vector3(0.0f), Vector3(-1.0f)}; }

    bool empty() const { return extents.x < 0.0f || extents.y < 0.0f || extents.z < 0.0f; }
    Vector3 min() const { return center - extents; }
    Vector3 max() const { return center + extents; }
    Vector3 size() const { return extents * 2.0f; }

    void Encapsulate(const Vector3& p) {
        if (empty()) {
            center = p;
            extents = Vector3(0.0f);
            return;
        }
        *this = FromMinMax(glm::min(min(), p), glm::max(max(), p));
    }
    void Encapsulate(const Bounds& b) {
        if (b.empty()) return;
        if (empty()) {
            *this = b;
            return;
        }
        *this = FromMinMax(glm::min(min(), b.min()), glm::max(max(), b.max()));
    }
    bool Contains(const Vector3& p) const {
        const Vector3 d = glm::abs(p - center);
        return d.x <= extents.x && d.y <= extents.y && d.z <= extents.z;
    }
    bool Intersects(const Bounds& b) const {
        const Vector3 d = glm::abs(b.center - center);
        const Vector3 e = extents + b.extents;
        return d.x <= e.x && d.y <= e.y && d.z <= e.z;
    }
    // The box around this box after an affine transform (grows under rotation).
    Bounds Transformed(const Matrix4& m) const {
        if (empty()) return *this;
        const Vector3 c = Vector3(m * Vector4(center, 1.0f));
        Vector3 e(0.0f);
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) e[i] += std::abs(m[j][i]) * extents[j];
        return {c, e};
    }
};

}  // namespace engine
