/*
 * Moves the object every frame along its own view directions, scaled by frame time so the speed
 * does not depend on the frame rate.
 */
#include "game/weapon/look/FreeCamera.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"

void FreeCamera::Update() {
    engine::Transform& t = transform();
    const float speed = Speed * (engine::Input::GetKey(FastKey) ? 2.0f : 1.0f);
    const engine::Vector3 step = t.forward() * engine::Input::GetAxis("Vertical") +
                                 t.right() * engine::Input::GetAxis("Horizontal");
    t.SetPosition(t.position() + step * speed * engine::Time::deltaTime());
}
