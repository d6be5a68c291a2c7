// HowTo: the desktop's short guide to the action camera. A key steps through the
// camera's presets (random first, then each in turn) and a line at the foot of the
// screen says which one films the next shot. With a controller in hand, a button of
// the controller steps them and the line names it instead of the key. The line shows by itself in
// the player's first hunt only (remembered in the settings, "actionCamera.howToShown"), and after
// that whenever the key is pressed.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class AS_ActionCamera;

class HowTo : public engine::Component {
public:
    engine::Ref<AS_ActionCamera> ActionCamera;  // the scene's, when unset
    std::string Key = "b";
    float ShowSeconds = 8.0f;  // real seconds the line stays after the start or a change

    void Start() override;
    void Update() override;
    void OnGUI() override;

    // The next choice: random, then PresetIndex 0, 1, ... and back to random.
    void Next();
    // What films the next shot, as the line reads it.
    const std::string& text() const { return text_; }
    // The line is on screen now.
    bool showing() const;

private:
    void Describe();

    bool padPrompt_ = false;  // the line names the controller's button, not the key
    std::string text_;
    double shownAt_ = -1e9;  // real time the line last came up
};
