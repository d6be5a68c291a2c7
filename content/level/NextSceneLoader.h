// NextSceneLoader: moves on to another scene of the build list on its first frame.
// Stands in for the splash screen and the menu until they are built.
#pragma once

#include "engine/core/Component.h"

namespace content {

class NextSceneLoader : public engine::Component {
public:
    int buildIndex = 0;  // set by the scene builder

    void Start() override;
};

}  // namespace content
