#include "engine/render/quality/FrameGovernor.h"

#include <algorithm>
#include <cmath>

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
    frames_ = late_ = roomy_ = 0;
    roomyWindows_ = 0;
    lateScale_ = 2.0f;
    retryWait_ = kRoomyWindowsToRetry;
}

FrameGovernor::Verdict FrameGovernor::Add(double frameMs, double intervalMs) {
    if (!(intervalMs > 0.0) || !std::isfinite(frameMs)) return Verdict::Hold;
    ++frames_;
    if (frameMs > intervalMs) ++late_;
    if (frameMs < intervalMs * kRoomShare) ++roomy_;
    if (frames_ < kWindow) return Verdict::Hold;

    const bool late = late_ >= kLateFramesToLower;
    const bool room = roomy_ == frames_;
    frames_ = late_ = roomy_ = 0;
    if (late) {
        roomyWindows_ = 0;
        if (scale_ >= lateScale_ - 1e-4f) retryWait_ = std::min(retryWait_ * 2, kLongestRetryWait);
        lateScale_ = std::min(lateScale_, scale_);
        if (scale_ <= kLowestScale + 1e-4f) return Verdict::StepDown;
        scale_ = OnStep(scale_ - kStep);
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
