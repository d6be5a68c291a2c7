// FrameGovernor: holds the frame rate by the resolution the 3-D scene is drawn at.
// Fed each frame's own cost against the display's interval, it judges them in
// windows of frames: a window with too many late frames lowers the scale a step, and
// windows with room to spare raise it. The band between "late" and "room" is wide
// enough that a step up cannot make the frames late again (a step changes the pixels
// by about a third), and a scale that was late is tried again only after longer, so
// it settles instead of swinging. When the lowest scale is still late it asks for the
// next preset down.
#pragma once

#include <cstdint>

namespace engine {

class FrameGovernor {
public:
    static constexpr float kLowestScale = 0.5f;
    static constexpr float kHighestScale = 1.0f;
    static constexpr float kStep = 0.1f;
    static constexpr int kWindow = 30;  // frames judged together (half a second at 60 Hz)
    // A frame is late past the interval, and has room below this share of it.
    static constexpr double kRoomShare = 0.7;
    // Late frames in a window that lower the scale (a tenth of them).
    static constexpr int kLateFramesToLower = 3;
    // Windows in a row with room before a step up. Before trying again a scale that
    // was late: more, and twice as many each time it is late again.
    static constexpr int kRoomyWindowsToRaise = 2;
    static constexpr int kRoomyWindowsToRetry = 8;
    static constexpr int kLongestRetryWait = 64;

    enum class Verdict { Hold, Lowered, Raised, StepDown };

    explicit FrameGovernor(float scale = kHighestScale) { Reset(scale); }
    // Starts over at `scale` (held in range), forgetting what it has seen.
    void Reset(float scale);

    // One frame's own cost and the display's interval, in milliseconds.
    Verdict Add(double frameMs, double intervalMs);

    float scale() const { return scale_; }

private:
    float scale_ = kHighestScale;
    int frames_ = 0, late_ = 0, roomy_ = 0;
    int roomyWindows_ = 0;
    float lateScale_ = 2.0f;  // the lowest scale seen late since the last reset
    int retryWait_ = kRoomyWindowsToRetry;
};

}  // namespace engine
