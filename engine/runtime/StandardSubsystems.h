// StandardSubsystems: installs the runtime's subsystems in the order the frame needs
// them, so every run (window, headless, tests) steps input, UI, physics, animation,
// tweens, GUI, sound and drawing the same way.
#pragma once

#include <memory>

#include "engine/render/RenderBackend.h"

namespace engine {

class Engine;
class RenderSubsystem;

struct StandardSubsystemsDef {
    // Null sound backend (headless runs and tests never open a device).
    bool nullAudio = true;
    // The drawing backend; null means the headless renderer that only plans and counts.
    std::unique_ptr<RenderBackend> renderBackend;
};

// Adds, in this order: input, UI, physics, animation, tweens, GUI, audio, renderer.
// A window subsystem, when there is one, must be added before so its events reach
// input in the same frame. Returns the renderer (its Init is left to the caller).
RenderSubsystem& AddStandardSubsystems(Engine& engine, StandardSubsystemsDef def = {});

}  // namespace engine
