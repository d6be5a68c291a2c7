// UISystem: runs the retained UI each frame. At the start of the frame (after input)
// it turns mouse clicks and touches into control events, top-most canvas first; after
// the GUI pass it collects the draw list the renderer draws.
//
// Pointer rules: a press picks the top-most raycast target under the pointer (an
// Image with raycastTarget, a Text that asks for it, or a control's own rectangle);
// the control above that target (on it or its ancestors) is pressed if interactable.
// Releasing over the same control clicks it. Anything else under the pointer blocks
// what lies below. With the cursor locked the mouse points at the screen centre.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Subsystem.h"
#include "engine/draw2d/DrawList2D.h"
#include "engine/math/Math.h"
#include "engine/ui/UIFocus.h"
#include "engine/ui/UIRect.h"

namespace engine {

class Canvas;
class Engine;
class Selectable;
class Transform;

class UISystem final : public Subsystem {
public:
    explicit UISystem(Engine& engine);

    // The list of the last collected frame; valid until the next EndGui.
    const DrawList2D& drawList() const { return drawList_; }

    // The control that a press at `screenPoint` (pixels, bottom-left) would reach,
    // or null when nothing or a non-control lies on top there.
    Selectable* Raycast(const Vector2& screenPoint);

    // The controls the pointer could reach now (interactable, not covered by what is
    // drawn over them), in drawing order, for scripted players and checks; `out` is
    // refilled.
    void ReachableControls(std::vector<UIFocus::Candidate>& out);

    // Canvases register while enabled.
    void Register(Canvas& canvas);
    void Unregister(Canvas& canvas);

    void BeginFrame() override;
    void EndGui() override;

    // Rebuilds the draw list now (EndGui does it every frame).
    void CollectDrawList();
    // The controller's focus over the controls (see UIFocus).
    const UIFocus& focus() const { return focus_; }

private:
    struct Pointer {
        int id = 0;  // -1 the mouse, else a finger id
        Ref<Selectable> pressed;
        bool seen = false;
        std::uint64_t pressFrame = 0;  // the frame `pressed` was pressed in
    };
    // A click made lately, remembered so that the same press reaching the control
    // through a second pointer does not click it again.
    struct RecentClick {
        const Selectable* control;  // compared only, never dereferenced
        std::uint64_t pressFrame;
        std::uint64_t clickFrame;
    };
    struct Target {
        Rect screenRect;
        Selectable* control;  // the control this target belongs to, or null
        bool own = false;     // the control's own rectangle, not a part inside it
        const Canvas* canvas = nullptr;
    };

    void SortCanvases();
    void CollectTargets();
    // Frames are handed down the hierarchy so each element is laid out once.
    void VisitTargets(Transform& t, const UIRect::Frame& parent, const Canvas& canvas, bool isRoot);
    // The controls the pointer could reach now, for the focus.
    void CollectReachable(std::vector<UIFocus::Candidate>& out) const;
    void DrawFocusFrame(const Canvas& canvas);
    void VisitDraw(Transform& t, const UIRect::Frame& parent, const Canvas& canvas, bool isRoot);
    Pointer& PointerFor(int id);
    void Press(Pointer& p, const Vector2& at);
    void Drag(Pointer& p, const Vector2& at);
    void Release(Pointer& p, const Vector2& at, bool canceled);

    std::vector<Ref<Canvas>> canvases_;
    std::vector<Canvas*> sorted_;
    std::vector<Target> targets_;
    std::vector<Pointer> pointers_;
    std::vector<RecentClick> recentClicks_;
    // The last press of any pointer, and whether it clicked within its own frame.
    struct LastPress {
        std::uint64_t frame = 0;
        int pointer = 0;
        Vector2 at{0.0f};
        bool clicked = false;
    } lastPress_;
    std::uint64_t frame_ = 0;
    Ref<Selectable> hovered_;
    UIFocus focus_;
    std::vector<UIFocus::Candidate> reachable_;
    DrawList2D drawList_{DrawList2D::Origin::BottomLeft};
};

}  // namespace engine
