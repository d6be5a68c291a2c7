// Button: raises onClick when a press and its release both land on it while it is
// interactable. Click() raises it from code (scene wiring, the bot).
#pragma once

#include "engine/core/Event.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Button : public Selectable {
public:
    Event<> onClick;

    // Raises onClick when interactable and active, as a pointer click would.
    void Click();

    void OnPointerClick() override { Click(); }
};

}  // namespace engine
