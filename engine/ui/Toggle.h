// Toggle: an on/off switch flipped by a click; its graphic (a check mark) is shown
// while it is on.
#pragma once

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Image;

class Toggle : public Selectable {
public:
    Ref<Image> graphic;
    Event<bool> onValueChanged;

    bool isOn() const { return isOn_; }
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);

    void OnPointerClick() override { SetIsOn(!isOn_); }

private:
    bool isOn_ = true;
};

}  // namespace engine
