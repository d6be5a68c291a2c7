/*
 * Copies a place's mood into the active render settings and adds a directional light to match.
 * Sky, shadow and fog values overwrite what was set before, while the sun is a new object in the
 * scene passed in, returned to the caller.
 */
#include "content/level/Daylight.h"

#include <cmath>

#include "content/level/Place.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/components/Light.h"

namespace content {

engine::GameObject& Daylight::Create(engine::Scene& scene, const Place& place) {
    const LevelMood& mood = place.mood;
    namespace math = engine::math;
    engine::RenderSettings& sky = engine::RenderSettings::Active();
    sky.ambientLight = mood.ambient;
    sky.skyTopColor = mood.skyTop;
    sky.skyHorizonColor = mood.skyHorizon;
    sky.skyGroundColor = mood.skyGround;
    sky.sunGlow = mood.sunGlow;
    sky.cloudCover = mood.cloudCover;
    sky.cloudColor = mood.cloudColor;
    sky.shadows = true;
    sky.shadowStrength = mood.shadowStrength;
    // The far rim fades into the haze instead of ending at an edge.
    sky.fog = true;
    sky.fogMode = engine::FogMode::Linear;
    sky.fogColor = mood.fogColor;
    sky.fogStartDistance = mood.fogStart;
    sky.fogEndDistance = mood.fogEnd;

    // The heading from the vantage point to its look target, measured from +z toward +x, so that
    // the sun's azimuth counts from the player's first view. Standing at (-45, 45) and looking at
    // (8, 8) gives (53, -37), a yaw of about 125 degrees.
    const engine::Vector3 look =
        place.vantage.look - engine::Vector3(place.vantage.x, 0.0f, place.vantage.z);
    const float lookYaw = std::atan2(look.x, look.z) * math::kRad2Deg;
    engine::GameObject& sun = scene.Create("Sun");
    // The light travels away from where the sun stands: half a turn round, and down.
    sun.transform().SetRotation(
        math::Euler(mood.sunElevation, lookYaw + mood.sunAzimuth + 180.0f, 0.0f));
    auto& light = sun.AddComponent<engine::Light>();
    light.type = engine::LightType::Directional;
    light.color = mood.sunColor;
    light.intensity = mood.sunIntensity;
    return sun;
}

}  // namespace content
