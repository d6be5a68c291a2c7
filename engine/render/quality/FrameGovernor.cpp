#include "engine/render/quality/FrameGovernor.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace engine {
namespace {
// Scales are kept on the steps, so repeated steps never drift.
float OnStep(float scale) {
    const float steps = std::round(scale / FrameGovernor::kStep);
    return std::clamp(steps * FrameGovernor::kStep, FrameGovernor::kLowestScale,
                      FrameGovernor::kHighestScale);
}
}  // namespace

void FrameGovernor::Reset(float scale) {
    scale_ = OnStep(std::isfinite(scale) ? scale : kHighestScale);
    frames_ = late_ = farTooLate_ = roomy_ = lateRun_ = 0;
    roomyWindows_ = 0;
    lateScale_ = 2.0f;
    retryWait_ = kRoomyWindowsToRetry;
    floorWindows_ = floorHopeless_ = 0;
}

FrameGovernor::Verdict FrameGovernor::Add(double frameMs, double intervalMs) {
    if (!(intervalMs > 0.0) || !std::isfinite(frameMs)) return Verdict::Hold;
    ++frames_;
    const bool lateNow = frameMs > intervalMs;
    if (lateNow) ++late_;
    lateRun_ = lateNow ? lateRun_ + 1 : 0;
    if (frameMs > intervalMs * kFarTooLateShare) ++farTooLate_;
    if (frameMs < intervalMs * kRoomShare) ++roomy_;
    // A run of late frames is judged as the window's end at once; the next window
    // starts after it. At the lowest scale there is nothing nearer to step to, and
    // the preset waits for whole windows.
    const bool run = lateRun_ >= kLateRunToLower && !AtFloor();
    if (frames_ < kWindow && !run) return Verdict::Hold;
    // Scaled to a whole window, so a run counts as the window it would have become.
    const int late = run ? kWindow : late_;
    const int farTooLate = run ? farTooLate_ * kWindow / frames_ : farTooLate_;
    const bool room = roomy_ == frames_;
    frames_ = late_ = farTooLate_ = roomy_ = lateRun_ = 0;
    return Judge(late, farTooLate, room);
}

FrameGovernor::Verdict FrameGovernor::Judge(int late, int farTooLate, bool room) {
    if (AtFloor()) {
        // The floor is judged over several windows: a preset is a large step, and a
        // burst of late frames (an animal close by, a shot) passes.
        std::rotate(floorLate_, floorLate_ + 1, floorLate_ + kFloorWindows);
        floorLate_[kFloorWindows - 1] = late;
        floorWindows_ = std::min(floorWindows_ + 1, kFloorWindows);
        floorHopeless_ = farTooLate >= kFarTooLateToDropTwo ? floorHopeless_ + 1 : 0;
        const int recent = std::accumulate(floorLate_ + kFloorWindows - floorWindows_,
                                           floorLate_ + kFloorWindows, 0);
        // Most frames far too late, window after window, is no burst: no need to wait.
        if ((floorWindows_ == kFloorWindows && recent >= kFloorLateFrames) ||
            floorHopeless_ >= kHopelessFloorWindows) {
            floorWindows_ = floorHopeless_ = 0;
            roomyWindows_ = 0;
            return Verdict::StepDown;
        }
    } else {
        floorWindows_ = floorHopeless_ = 0;
    }
    if (late >= kLateFramesToLower) {
        roomyWindows_ = 0;
        if (scale_ >= lateScale_ - 1e-4f) retryWait_ = std::min(retryWait_ * 2, kLongestRetryWait);
        lateScale_ = std::min(lateScale_, scale_);
        if (AtFloor()) return Verdict::Hold;
        const float steps = farTooLate >= kFarTooLateToDropTwo ? 2.0f : 1.0f;
        scale_ = OnStep(scale_ - steps * kStep);
        return Verdict::Lowered;
    }
    if (!room || scale_ >= kHighestScale - 1e-4f) {
        roomyWindows_ = 0;
        return Verdict::Hold;
    }
    ++roomyWindows_;
    const float next = OnStep(scale_ + kStep);
    const int needed = next >= lateScale_ - 1e-4f ? retryWait_ : kRoomyWindowsToRaise;
    if (roomyWindows_ < needed) return Verdict::Hold;
    roomyWindows_ = 0;
    scale_ = next;
    return Verdict::Raised;
}

}  // namespace engine
