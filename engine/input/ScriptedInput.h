// ScriptedInput: an input source that plays a script of exact events, frame by frame,
// for tests and the marksman bot. Calls add events to the frame under the cursor;
// Then() moves the cursor on. Frame 0 of the script is the next frame the engine runs.
//
// Positions are the game's: pixels, origin bottom-left, y up (as Input reports them).
#pragma once

#include <deque>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/input/InputSource.h"
#include "engine/input/RawInputEvent.h"
#include "engine/math/Math.h"

namespace engine {

class InputSubsystem;

class ScriptedInput final : public InputSource {
public:
    // Registers with `input`; unregisters when destroyed (destroy it before the engine).
    explicit ScriptedInput(InputSubsystem& input);
    ~ScriptedInput() override;
    ScriptedInput(const ScriptedInput&) = delete;
    ScriptedInput& operator=(const ScriptedInput&) = delete;

    // --- Cursor -----------------------------------------------------------------
    // Following calls land `frames` frames later.
    ScriptedInput& Then(int frames = 1);
    // Frames still scripted (including the one under the cursor).
    int pendingFrames() const { return static_cast<int>(frames_.size()); }
    void Clear();

    // --- Keys -------------------------------------------------------------------
    ScriptedInput& KeyDown(std::string_view key);
    ScriptedInput& KeyUp(std::string_view key);
    // Down in this frame, up in the next.
    ScriptedInput& TapKey(std::string_view key);
    // Down now, up `frames` frames later (held for that many frames).
    ScriptedInput& HoldKey(std::string_view key, int frames);

    // --- Mouse ------------------------------------------------------------------
    ScriptedInput& MouseMoveTo(const Vector2& position);
    ScriptedInput& MouseMoveBy(const Vector2& delta);
    ScriptedInput& MouseDown(int button = 0);
    ScriptedInput& MouseUp(int button = 0);
    // Move there and press in this frame, release in the next.
    ScriptedInput& Click(const Vector2& position, int button = 0);
    ScriptedInput& Scroll(float notches);

    // --- Touches ----------------------------------------------------------------
    ScriptedInput& TouchBegin(int fingerId, const Vector2& position);
    ScriptedInput& TouchMove(int fingerId, const Vector2& position);
    ScriptedInput& TouchEnd(int fingerId);  // where the finger last was
    ScriptedInput& TouchCancel(int fingerId);
    // Begin in this frame, end in the next.
    ScriptedInput& Tap(int fingerId, const Vector2& position);
    // Begin at `from`, one move per frame over `frames` frames to `to`, end a frame later.
    ScriptedInput& Drag(int fingerId, const Vector2& from, const Vector2& to, int frames);

    void Poll(InputSubsystem& input) override;

private:
    std::vector<RawInputEvent>& At(int offset);
    ScriptedInput& Push(const RawInputEvent& e, int offset = 0);

    InputSubsystem& input_;
    std::deque<std::vector<RawInputEvent>> frames_;  // game coordinates until Poll
    int cursor_ = 0;
    Vector2 mouse_{0.0f};
    std::unordered_map<int, Vector2> fingers_;
};

}  // namespace engine
