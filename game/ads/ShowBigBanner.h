// ShowBigBanner: shows the big banners a second after its object becomes active and
// hides them when it goes inactive, so a screen that carries it has its big banner.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

class ShowBigBanner : public engine::Component {
public:
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Routine ShowAfterASecond();
};
