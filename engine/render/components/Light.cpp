/*
 * Keeps the enabled lights in enable order, the list from which the frame planner picks the sun
 * and local lights.
 */
#include "engine/render/components/Light.h"

#include <algorithm>

namespace engine {
namespace {
std::vector<Light*>& LightRegistry() {
    static std::vector<Light*> lights;
    return lights;
}
void Unregister(Light* l) {
    auto& r = LightRegistry();
    r.erase(std::remove(r.begin(), r.end(), l), r.end());
}
}  // namespace

const std::vector<Light*>& Light::allLights() {
    return LightRegistry();
}
void Light::OnEnable() {
    // Removed first, so enabling twice still leaves one entry.
    Unregister(this);
    LightRegistry().push_back(this);
}
void Light::OnDisable() {
    Unregister(this);
}
Light::~Light() {
    Unregister(this);
}

}  // namespace engine
