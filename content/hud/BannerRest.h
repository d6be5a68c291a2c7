// BannerRest: puts the mission banner back below the screen whenever it is hidden,
// so that every show slides it in again.
#pragma once

#include "engine/core/Component.h"

namespace content {

class BannerRest : public engine::Component {
public:
    float hiddenY = -120.0f;  // anchored y, canvas units: below the bottom edge

    void OnDisable() override;
};

}  // namespace content
