// BreathButton: the phone player's hold-breath control. While the button is held
// the scope's sway is steadied; letting go breathes again.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class GunHanddle;
namespace engine {
class Selectable;
}

namespace content {

class BreathButton : public engine::Component {
public:
    engine::Ref<engine::Selectable> button;
    engine::Ref<GunHanddle> guns;

    // Acts only when the press starts or ends, so the desktop keys keep their say.
    void Update() override;

private:
    bool held_ = false;
};

}  // namespace content
