/*
 * Applies Speed unscaled on each Update: 2 degrees at 60 frames a second makes 120.
 */
#include "game/weapon/AS_rotation.h"

#include "engine/core/Transform.h"

void AS_rotation::Update() {
    transform().Rotate(Speed, engine::Space::Self);
}
