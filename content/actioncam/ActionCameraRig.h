// ActionCameraRig: the hunting scene's bullet camera: a second camera (off until a
// shot takes the view) with its own ears and a spot light riding on it, the five
// ways of filming a shot, and the desktop line that lets a player pick one.
#pragma once

#include "engine/core/Scene.h"
#include "engine/render/components/Camera.h"

class AS_ActionCamera;

namespace content {

class ActionCameraRig {
public:
    // Adds the rig to `scene`, starting where the player's `view` stands and drawing
    // what it draws. Returns the camera; safe to call inside or outside a build. The
    // rig is inactive while the setting is off, and follows the setting when it changes.
    static AS_ActionCamera& Create(engine::Scene& scene, const engine::Camera& view);
    // Whether the run's settings want one ("actionCamera.enabled", on by default).
    static bool Enabled();
};

}  // namespace content
