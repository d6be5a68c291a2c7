// GetPluginVersionScript: puts the mediation SDK's plugin version into the label of the
// scene object named "PluginVersionText" on its first frame.
#pragma once

#include "engine/core/Component.h"

class GetPluginVersionScript : public engine::Component {
public:
    void Start() override;
};
