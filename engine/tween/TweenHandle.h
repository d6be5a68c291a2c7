// TweenHandle: the game's grip on a running tween, for chaining its settings
// (`Tween::MoveY(t, 128, 1).SetEase(Ease::Linear)`). Every call is safe after the
// tween has finished or was killed: it does nothing.
#pragma once

#include <cstdint>
#include <functional>

#include "engine/tween/Ease.h"

namespace engine {

enum class LoopType : uint8_t {
    Restart,      // every loop starts from the start value again
    Yoyo,         // every other loop runs backwards (ping-pong)
    Incremental,  // every loop adds the same change again
};

class TweenHandle {
public:
    TweenHandle() = default;
    explicit TweenHandle(uint32_t id) : id_(id) {}

    TweenHandle& SetEase(Ease ease);
    // `loops` runs in total (1 = once); -1 loops forever.
    TweenHandle& SetLoops(int loops, LoopType type = LoopType::Restart);
    // True: runs on real time, also while the game is paused.
    TweenHandle& SetUpdate(bool unscaledTime);
    // Seconds before it starts; the start value is read when it starts.
    TweenHandle& SetDelay(float seconds);
    // Called once when the last loop ends (not when killed or when the target dies).
    TweenHandle& OnComplete(std::function<void()> fn);
    // Stops it where it is; with complete, jumps to the end and calls OnComplete.
    void Kill(bool complete = false);

    bool IsActive() const;
    uint32_t id() const { return id_; }
    explicit operator bool() const { return IsActive(); }

private:
    uint32_t id_ = 0;
};

}  // namespace engine
