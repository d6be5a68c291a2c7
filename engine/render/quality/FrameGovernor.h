// FrameGovernor: holds the frame rate by the resolution the 3-D scene is drawn at.
// Fed each frame's own cost against the display's interval, it judges them in
// windows of frames. A window with a few late frames lowers the scale a step, one
// with most frames far too late two, and a run of late frames in a row lowers it at
// once, without waiting for the window to end (a change of view, such as the bullet
// camera's slow motion, lasts about a second); a lone late frame (a spawn, a shot, a
// first draw) is let go rather than chased. Windows with room to spare raise it,
// but only after a while: the band between "late" and "room" is wide enough that a step up cannot
// make the frames late again (a step changes the pixels by about a third), and a
// scale that was late is tried again only after longer, so it settles instead of
// swinging. When the lowest scale is still late over several windows it asks for
// the next preset down: a preset costs far more of the picture than a scale step.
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
    // Late frames in a window that lower the scale a step. One late frame in a
    // window is a spike; two already cost a player more than one in twenty.
    static constexpr int kLateFramesToLower = 2;
    // Two steps when half the window took this much of the interval or more: a step
    // takes about a fifth off the pixels, so one would leave them late.
    static constexpr double kFarTooLateShare = 1.3;
    static constexpr int kFarTooLateToDropTwo = kWindow / 2;
    // Late frames in a row that lower the scale before the window is over.
    static constexpr int kLateRunToLower = 4;
    // At the lowest scale: a cheaper preset once this many of the last
    // kFloorWindows windows' frames were late (a tenth of two seconds).
    static constexpr int kFloorWindows = 4;
    static constexpr int kFloorLateFrames = kFloorWindows * kWindow / 10;
    // Or at once after this many windows in a row with most frames far too late.
    static constexpr int kHopelessFloorWindows = 2;
    // Windows in a row with room before a step up (two seconds). Before trying again
    // a scale that was late: more, and twice as many each time it is late again.
    static constexpr int kRoomyWindowsToRaise = 4;
    static constexpr int kRoomyWindowsToRetry = 12;
    static constexpr int kLongestRetryWait = 96;

    enum class Verdict { Hold, Lowered, Raised, StepDown };

    explicit FrameGovernor(float scale = kHighestScale) { Reset(scale); }
    // Starts over at `scale` (held in range), forgetting what it has seen.
    void Reset(float scale);

    // One frame's own cost and the display's interval, in milliseconds.
    Verdict Add(double frameMs, double intervalMs);

    float scale() const { return scale_; }

private:
    Verdict Judge(int late, int farTooLate, bool room);
    bool AtFloor() const { return scale_ <= kLowestScale + 1e-4f; }

    float scale_ = kHighestScale;
    int frames_ = 0, late_ = 0, farTooLate_ = 0, roomy_ = 0, lateRun_ = 0;
    int roomyWindows_ = 0;
    float lateScale_ = 2.0f;  // the lowest scale seen late since the last reset
    int retryWait_ = kRoomyWindowsToRetry;
    // Late frames of the last windows judged at the lowest scale, oldest first.
    int floorLate_[kFloorWindows] = {};
    int floorWindows_ = 0;
    int floorHopeless_ = 0;  // windows in a row at the lowest scale mostly far too late
};

}  // namespace engine
