// PanelCover: a see-through screen that hides the screen beneath it whenever it is shown.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
}

namespace content {

// The weapon selection has no backdrop, so the turning rifles stay in view; without
// this the main panel's buttons would show through it and still take clicks. Every
// way onto the screen (Play, the level selection's Back, Esc) enables the panel, so
// the cover is done here rather than in each of them. Showing the covered screen
// again is left to whoever leaves this one.
class PanelCover : public engine::Component {
public:
    engine::Ref<engine::GameObject> covered;

    void OnEnable() override;
};

}  // namespace content
