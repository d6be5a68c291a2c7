#include "game/weapon/AS_ActionCamera.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "game/weapon/AS_ActionPreset.h"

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
    FOVTarget = fovTemp;
}
