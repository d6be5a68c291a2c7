#include "app/Scenes.h"

#include "app/Showcase.h"

namespace ridgeline {

std::vector<engine::SceneDefinition> BuildList() {
    // Seam for the content layer: replace with its build list (splash, menu,
    // hunting) when content::RegisterScenes exists.
    return {Showcase::Definition()};
}

}  // namespace ridgeline
