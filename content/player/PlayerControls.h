// PlayerControls: gives the player's rig what turns and carries it: the character
// capsule, the motor, the look on the eye camera, and both input drivers (mouse and
// keyboard while the cursor is locked, the touch areas otherwise).
#pragma once

class FPSController;
namespace engine {
class Camera;
class GameObject;
}  // namespace engine

namespace content {

class PlayerControls {
public:
    // Adds only what the rig lacks, so a scene may call it after equipping the rifles.
    static FPSController& Equip(engine::GameObject& player, engine::Camera& eye);
};

}  // namespace content
