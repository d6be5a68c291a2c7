// Light: a directional sun, a point light or a spot light. The renderer uses the
// brightest directional light as the sun and a handful of point and spot lights
// nearest the camera.
#pragma once

#include <vector>

#include "engine/base/Color.h"
#include "engine/core/Component.h"

namespace engine {

enum class LightType { Directional, Point, Spot };

class Light final : public Component {
public:
    LightType type = LightType::Directional;
    Color color = Color::White();
    float intensity = 1.0f;
    float range = 10.0f;      // metres; point and spot lights fade to nothing there
    float spotAngle = 30.0f;  // full cone angle in degrees

    // Every enabled light on an active object, in the order they were enabled.
    static const std::vector<Light*>& allLights();

    void OnEnable() override;
    void OnDisable() override;
    ~Light() override;
};

}  // namespace engine
