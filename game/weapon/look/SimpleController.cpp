/*
 * Sums the held keys into one step in the object's own space, so opposite keys cancel out and an
 * idle frame leaves the transform untouched.
 */
#include "game/weapon/look/SimpleController.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"

void SimpleController::Update() {
    using engine::Input;
    engine::Vector3 step(0.0f);
    if (Input::GetKey(KeyForward)) step.z += 1.0f;
    if (Input::GetKey(KeyBack)) step.z -= 1.0f;
    if (Input::GetKey(KeyRight)) step.x += 1.0f;
    if (Input::GetKey(KeyLeft)) step.x -= 1.0f;
    if (step != engine::Vector3(0.0f))
        transform().Translate(step * Speed * engine::Time::deltaTime(), engine::Space::Self);
}
