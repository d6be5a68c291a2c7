#include "game/level/DummyTarget.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

void DummyTarget::Start() {
    if (!Target) return;
    positionTemp = Target->transform().position();
    rotationTemp = Target->transform().rotation();
    timeTemp = static_cast<float>(engine::Time::time());
}

void DummyTarget::Update() {
    if (!Target) return;
    engine::Transform& t = Target->transform();
    const float now = static_cast<float>(engine::Time::time());
    if (!hited && glm::dot(t.rotation(), rotationTemp) <= 0.999999f) {
        hited = true;
        timeTemp = now;
    }
    // Scaled by the time scale, so the target lies about five real seconds also
    // while a shot is shown in slow motion.
    if (hited && now > timeTemp + 5.0f * engine::Time::timeScale()) {
        t.SetPositionAndRotation(positionTemp, rotationTemp);
        hited = false;
    }
}
