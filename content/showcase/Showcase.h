// Showcase: a small scene that shows what the renderer does (terrain, lit props,
// a slowly moving camera, the game's name); `ridgeline --showcase` opens it and the
// visual test draws it.
#pragma once

#include "engine/base/Rect.h"
#include "engine/core/SceneManager.h"

namespace content {

class Showcase {
public:
    static engine::SceneDefinition Definition();
    static void Build(engine::Scene& scene);
    // Where the title is drawn, in pixels from the lower-left corner, for a screen
    // of the given size (the visual test looks there).
    static engine::Rect LabelRect(int screenWidth, int screenHeight);
};

}  // namespace content
