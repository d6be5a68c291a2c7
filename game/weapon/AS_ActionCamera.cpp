/*
 * Keeps a list of the living cameras so that Current can skip the scene search when there is only
 * one, picks presets for an action and resets the state of a followed target.
 */
#include "game/weapon/AS_ActionCamera.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "game/weapon/AS_ActionPreset.h"

AS_ActionCamera::AS_ActionCamera() {
    // Construction and destruction keep live_ exact, hidden cameras included, so Current has to
    // check visibility itself.
    live_.push_back(this);
}

AS_ActionCamera::~AS_ActionCamera() {
    std::erase(live_, this);
}

AS_ActionCamera* AS_ActionCamera::Current() {
    if (live_.empty()) return nullptr;
    if (live_.size() == 1) {
        // Alone, it is what the search would return, if the search could see it.
        AS_ActionCamera* only = live_.front();
        const engine::GameObject& go = only->gameObject();
        const bool visible = &go.world() == &engine::Engine::Current().world() &&
                             go.activeInHierarchy() && !go.destroyRequested() &&
                             !only->destroyRequested();
        return visible ? only : nullptr;
    }
    return engine::FindObjectOfType<AS_ActionCamera>();
}

void AS_ActionCamera::Start() {
    for (auto& preset : ActionPresets)
        if (preset) preset->Initialize();
    if (auto* cam = GetComponent<engine::Camera>()) {
        fovTemp = cam->fieldOfView;
        MainCamera = cam;
    }
    cameraPosition = transform().position();
}

AS_ActionPreset* AS_ActionCamera::GetPresets() {
    if (ActionPresets.empty()) return nullptr;
    const int count = static_cast<int>(ActionPresets.size());
    // Drawn even when PresetIndex wins, so the random sequence advances equally in both modes; a
    // PresetIndex out of range falls back to the draw.
    int index = engine::Random::Range(0, count);
    if (!RandomIndex && PresetIndex >= 0 && PresetIndex < count) index = PresetIndex;
    return ActionPresets[static_cast<size_t>(index)].Get();
}

void AS_ActionCamera::ClearTarget() {
    Follow = false;
    InAction = false;
    Detected = false;
    HitTarget = false;
    ObjectLookAt.Reset();
    LengthMult = 1.0f;
    lengthCast = 0.0f;
    LookAtOffset = engine::Vector3(0.0f);
    CameraOffset = engine::Vector3(0.0f);
    // fovTemp is the field of view Start read from the camera, so Start must have run for this to
    // restore it.
    FOVTarget = fovTemp;
}
