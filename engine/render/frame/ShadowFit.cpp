#include "engine/render/frame/ShadowFit.h"

#include <algorithm>
#include <cmath>

namespace engine {

ShadowFit::Result ShadowFit::Fit(const Def& def) {
    Result out;
    // Whole metres plus one: the snap below moves the centre by up to a texel, and
    // the sphere must still hold the full distance around the vantage point.
    const float radius = std::ceil(std::max(def.distance, 0.5f)) + 1.0f;
    const int size = std::max(def.mapSize, 1);
    const float texel = 2.0f * radius / static_cast<float>(size);
    const Vector3 centre = def.centre;

    Vector3 light = def.sunDirection;
    if (glm::dot(light, light) < 1e-10f) light = math::kDown;
    light = glm::normalize(light);
    const Vector3 up = std::abs(light.y) > 0.99f ? math::kForward : math::kUp;
    const Vector3 right = glm::normalize(glm::cross(up, light));
    const Vector3 lightUp = glm::cross(light, right);

    // Light space: x right, y up, z along the light. The centre snaps to the texel
    // grid of that space, which is fixed in the world.
    Vector3 c(glm::dot(centre, right), glm::dot(centre, lightUp), glm::dot(centre, light));
    c.x = std::floor(c.x / texel) * texel;
    c.y = std::floor(c.y / texel) * texel;

    Matrix4 view(1.0f);
    for (int i = 0; i < 3; ++i) {
        view[i][0] = right[i];
        view[i][1] = lightUp[i];
        view[i][2] = light[i];
    }
    const float zNear = c.z - radius - std::max(def.casterReach, 0.0f), zFar = c.z + radius;
    Matrix4 ortho(1.0f);
    ortho[0][0] = 1.0f / radius;
    ortho[1][1] = 1.0f / radius;
    ortho[2][2] = 2.0f / (zFar - zNear);
    ortho[3][0] = -c.x / radius;
    ortho[3][1] = -c.y / radius;
    ortho[3][2] = -(zFar + zNear) / (zFar - zNear);

    out.viewProjection = ortho * view;
    out.centre = right * c.x + lightUp * c.y + light * c.z;
    out.radius = radius;
    out.texelSize = texel;
    return out;
}

}  // namespace engine
