// LineRenderer: a straight line between two points drawn as a flat ribbon facing
// the camera (tracers, aim guides, debug rays).
#pragma once

#include <array>
#include <vector>

#include "engine/base/Color.h"
#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace engine {

class LineRenderer final : public Component {
public:
    // World space unless useWorldSpace is off (then local to the object).
    std::array<Vector3, 2> positions{Vector3(0.0f), Vector3(0.0f, 0.0f, 1.0f)};
    bool useWorldSpace = true;
    float width = 0.05f;  // metres
    Color color = Color::White();

    int positionCount() const { return 2; }
    // index 0 or 1; others are ignored.
    void SetPosition(int index, const Vector3& p) {
        if (index == 0 || index == 1) positions[static_cast<size_t>(index)] = p;
    }
    Vector3 GetPosition(int index) const { return positions[index == 1 ? 1 : 0]; }
    // The two points in world space.
    Vector3 WorldPoint(int index) const;

    static const std::vector<LineRenderer*>& allLines();

    void OnEnable() override;
    void OnDisable() override;
    ~LineRenderer() override;
};

}  // namespace engine
