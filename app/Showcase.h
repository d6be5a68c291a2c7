// Showcase: a small scene that shows what the renderer does (terrain, lit props,
// a slowly moving camera, the game's name), opened until the game's own scenes
// are registered, and drawn by the visual test.
#pragma once

#include "engine/core/SceneManager.h"
#include "engine/render/Rect.h"

namespace ridgeline {

class Showcase {
public:
    static engine::SceneDefinition Definition();
    static void Build(engine::Scene& scene);
    // Where the title is drawn, in pixels from the lower-left corner, for a screen
    // of the given size (the visual test looks there).
    static engine::Rect LabelRect(int screenWidth, int screenHeight);
};

}  // namespace ridgeline
