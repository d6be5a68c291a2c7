// InputSource: something that produces raw input events once per frame (the SDL
// window, a scripted player). InputSubsystem polls its sources at the very start of
// BeginFrame, so events always land in the frame they were produced for, whatever
// order the subsystems were added in.
#pragma once

namespace engine {

class InputSubsystem;

class InputSource {
public:
    virtual ~InputSource() = default;
    // Feed this frame's events into `input` (InputSubsystem::Feed).
    virtual void Poll(InputSubsystem& input) = 0;
};

}  // namespace engine
