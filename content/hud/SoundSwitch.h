// SoundSwitch: the pause panel's sound button. Turns all sound on or off for the
// rest of the run (the switch is not saved) and names the state on its label.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Text;
}

namespace content {

class SoundSwitch : public engine::Component {
public:
    engine::Ref<engine::Text> label;

    void OnEnable() override;
    void Toggle();

private:
    void ShowState();
};

}  // namespace content
