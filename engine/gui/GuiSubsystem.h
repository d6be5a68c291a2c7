// GuiSubsystem: frames the OnGUI pass. BeginGui clears the list (and resets GUI::color
// and GUI::skin), OnGUI calls record into it, EndGui closes it; the last pass's
// commands stay readable until the next BeginGui. It also tracks where the pointer
// went down, so GUI::Button can ask "pressed and released inside?".
// Create it at start-up (Engine::Get<GuiSubsystem>()): one first made by a GUI call
// has missed that pass's BeginGui, so the call is dropped with a log line.
#pragma once

#include <vector>

#include "engine/core/Subsystem.h"
#include "engine/draw2d/DrawList2D.h"
#include "engine/math/Math.h"

namespace engine {

class Engine;

class GuiSubsystem final : public Subsystem {
public:
    explicit GuiSubsystem(Engine& engine);

    const DrawList2D& drawList() const { return list_; }
    DrawList2D& mutableDrawList() { return list_; }
    bool inPass() const { return inPass_; }
    uint64_t passCount() const { return passes_; }

    // True when a pointer pressed inside `guiRect` was released inside it this frame.
    bool Clicked(const Rect& guiRect) const;

    void BeginGui() override;
    void EndGui() override;

private:
    struct Press {
        int id;  // -1 the mouse, else a finger id
        Vector2 at;
    };
    struct Release {
        Vector2 pressedAt;
        Vector2 releasedAt;
    };

    DrawList2D list_{DrawList2D::Origin::TopLeft};
    bool inPass_ = false;
    uint64_t passes_ = 0;
    std::vector<Press> presses_;
    std::vector<Release> releases_;
};

}  // namespace engine
