/*
 * Turns input into events on the controls, and the canvases into a list of draw commands.
 * BeginFrame hit-tests the mouse and touches against freshly collected targets, sends presses,
 * drags and clicks, then hands the uncovered controls to the focus; EndGui rebuilds the draw list.
 * VisitTargets and VisitDraw walk the canvases in the same order with the same layout frames, so
 * hits agree with what is drawn on top. The target and draw lists are members that are refilled,
 * so their contents hold only until the next collection.
 */
#include "engine/ui/UISystem.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/InputSubsystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIRect.h"
#include "engine/util/SmallSort.h"

namespace engine {
namespace {
constexpr int kMousePointer = -1;

UIRect::Frame CanvasFrameOf(const Canvas& c) {
    const float s = c.scaleFactor();
    return {Vector2(0.0f), Vector2(s), c.canvasRect()};
}

bool Live(const Component* c) {
    return c && c->enabled();
}

// Fits a sprite of aspect `aspect` (width / height) inside r, centred.
Rect FitAspect(const Rect& r, float aspect) {
    if (aspect <= 0.0f || r.width <= 0.0f || r.height <= 0.0f) return r;
    // A square sprite in a 200 x 100 rectangle becomes 100 x 100, moved 50 to the right.
    if (r.width / r.height > aspect) {
        const float w = r.height * aspect;
        return {r.x + (r.width - w) * 0.5f, r.y, w, r.height};
    }
    const float h = r.width / aspect;
    return {r.x, r.y + (r.height - h) * 0.5f, r.width, h};
}

// Cuts rect and uv by the same share, so the picture is uncovered and not squeezed. Origin 1 keeps
// the right or top end: x 100, width 200 and amount 0.25 leave 50 pixels from x 250. The offset is
// added first because it needs the full width.
void CutLinearFill(DrawCommand2D& c, FillMethod method, int origin, float amount) {
    if (method == FillMethod::Horizontal) {
        const float keep = c.rect.width * amount, keepUv = c.uv.width * amount;
        if (origin == 1) {
            c.rect.x += c.rect.width - keep;
            c.uv.x += c.uv.width - keepUv;
        }
        c.rect.width = keep;
        c.uv.width = keepUv;
    } else {
        const float keep = c.rect.height * amount, keepUv = c.uv.height * amount;
        if (origin == 1) {
            c.rect.y += c.rect.height - keep;
            c.uv.y += c.uv.height - keepUv;
        }
        c.rect.height = keep;
        c.uv.height = keepUv;
    }
}
}  // namespace

UISystem::UISystem(Engine& engine) {
    // Pointer handling reads this frame's input, so input must run first.
    engine.Get<InputSubsystem>();
    canvases_.reserve(8);
    sorted_.reserve(8);
    targets_.reserve(64);
    pointers_.reserve(4);
    recentClicks_.reserve(4);
}

void UISystem::Register(Canvas& canvas) {
    for (const Ref<Canvas>& c : canvases_)
        if (c.Get() == &canvas) return;
    canvases_.emplace_back(canvas);
}

void UISystem::Unregister(Canvas& canvas) {
    // Also sweeps out references whose canvas is gone.
    std::erase_if(canvases_, [&](const Ref<Canvas>& c) { return !c || c.Get() == &canvas; });
}

void UISystem::SortCanvases() {
    sorted_.clear();
    for (const Ref<Canvas>& c : canvases_)
        if (Canvas* cv = c.Get(); cv && cv->isActiveAndEnabled()) sorted_.push_back(cv);
    StableSortSmall(sorted_, [](const Canvas* a, const Canvas* b) {
        if (a->overGui != b->overGui) return b->overGui;
        return a->sortOrder < b->sortOrder;
    });
}

// --- Pointer events -----------------------------------------------------------

void UISystem::VisitTargets(Transform& t, const UIRect::Frame& parent, const Canvas& canvas,
                            bool isRoot) {
    // Appends the parent's target before its children's, so a later entry lies over an earlier
    // one; Raycast and CollectReachable depend on that. The root keeps the canvas's own frame, so
    // a UIRect on the canvas object does not move it.
    GameObject& go = t.gameObject();
    if (!go.activeInHierarchy()) return;
    if (!isRoot && go.GetComponent<Canvas>()) return;  // nested canvases go on their own
    UIRect::Frame frame = parent;
    if (const UIRect* r = go.GetComponent<UIRect>(); Live(r)) {
        if (!isRoot) frame = r->ComputeFrame(parent);
        const Image* img = go.GetComponent<Image>();
        const Text* txt = go.GetComponent<Text>();
        Selectable* own = go.GetComponent<Selectable>();
        // A raycast label inside a button is stored with the button as its control. With no
        // Selectable found, control is null and the entry still blocks what lies below it.
        if ((Live(img) && img->raycastTarget) || (Live(txt) && txt->raycastTarget) || Live(own))
            targets_.push_back({UIRect::ScreenRect(frame), go.GetComponentInParent<Selectable>(),
                                Live(own), &canvas});
    }
    for (Transform* child : t.children()) VisitTargets(*child, frame, canvas, false);
}

// Runs again for each Raycast, because a click handler may have opened or closed a panel since the
// last one.
void UISystem::CollectTargets() {
    SortCanvases();
    targets_.clear();
    for (Canvas* c : sorted_) VisitTargets(c->transform(), CanvasFrameOf(*c), *c, true);
}

void UISystem::ReachableControls(std::vector<UIFocus::Candidate>& out) {
    CollectTargets();
    CollectReachable(out);
}

void UISystem::CollectReachable(std::vector<UIFocus::Candidate>& out) const {
    out.clear();
    for (size_t i = 0; i < targets_.size(); ++i) {
        const Target& t = targets_[i];
        Selectable* s = t.control;
        if (!t.own || !s || !s->interactable || !s->isActiveAndEnabled()) continue;
        // Reachable when the pointer at its centre would press it: nothing drawn later
        // (a panel over it) covers that point.
        const float x = t.screenRect.x + t.screenRect.width * 0.5f;
        const float y = t.screenRect.y + t.screenRect.height * 0.5f;
        bool covered = false;
        // Only later entries can cover. A button's own label has the same control and does not
        // count, but a panel without a control does, since null differs from s. An overlap that
        // misses the centre leaves the control reachable.
        for (size_t j = i + 1; j < targets_.size() && !covered; ++j) {
            const Rect& r = targets_[j].screenRect;
            covered =
                targets_[j].control != s && x >= r.x && x <= r.xMax() && y >= r.y && y <= r.yMax();
        }
        if (!covered) out.push_back({t.screenRect, s, t.canvas});
    }
}

Selectable* UISystem::Raycast(const Vector2& p) {
    CollectTargets();
    // Goes from the end, where the top-most entries are. The first hit decides even when its
    // control is null, so a plain panel stops the press.
    for (auto it = targets_.rbegin(); it != targets_.rend(); ++it) {
        const Rect& r = it->screenRect;
        // Inclusive edges: a tap exactly on a button's border still hits it.
        if (p.x >= r.x && p.x <= r.xMax() && p.y >= r.y && p.y <= r.yMax()) return it->control;
    }
    return nullptr;
}

UISystem::Pointer& UISystem::PointerFor(int id) {
    for (Pointer& p : pointers_)
        if (p.id == id) return p;
    // May move the whole vector, so a Pointer& from an earlier call must not be used after this.
    pointers_.push_back(Pointer{id, {}, false});
    return pointers_.back();
}

void UISystem::Press(Pointer& p, const Vector2& at) {
    if (Selectable* old = p.pressed.Get()) old->SetPressed(false);
    p.pressed.Reset();
    // The window plays the left button as a finger too, pressed in the same frame at
    // the same spot. When the mouse's quick click has already acted (opened a panel
    // over that spot), the finger's copy must not press what now lies under it.
    const bool copyOfAClick = lastPress_.frame == frame_ && lastPress_.pointer != p.id &&
                              lastPress_.clicked && glm::length(lastPress_.at - at) < 1.0f;
    // The pressed reference is empty by now, so the copy's drag and release do nothing either.
    if (copyOfAClick) return;
    // Recorded even when the press hits nothing; Release sets clicked if the press ends in a click
    // within the same frame.
    lastPress_ = {frame_, p.id, at, false};
    Selectable* s = Raycast(at);
    if (!s || !s->interactable || !s->isActiveAndEnabled()) return;
    p.pressed = Ref<Selectable>(s);
    p.pressFrame = frame_;
    s->SetPressed(true);
    s->OnPointerDown(at);
}

// The control that took the press keeps receiving the drag, even with the pointer far outside it.
void UISystem::Drag(Pointer& p, const Vector2& at) {
    Selectable* s = p.pressed.Get();
    if (s && s->interactable && s->isActiveAndEnabled()) s->OnPointerDrag(at);
}

void UISystem::Release(Pointer& p, const Vector2& at, bool canceled) {
    Selectable* s = p.pressed.Get();
    p.pressed.Reset();
    if (!s) return;
    s->SetPressed(false);
    if (canceled || !s->interactable || !s->isActiveAndEnabled()) return;
    if (Raycast(at) != s) return;
    // The window lets the left button play a finger too, so one click arrives as a
    // mouse and a touch press in the same frame. Their releases come in one frame
    // after a held press, but a quick one (down and up between two frames) ends the
    // mouse at once and the finger a frame later: a control clicks once per press
    // frame, or a fast click would flip a toggle twice and leave it as it was.
    const auto samePress = [&](const RecentClick& c) {
        return c.control == s && c.pressFrame == p.pressFrame;
    };
    // Say mouse and finger both press a toggle in frame 80 and let go in 95: the first release
    // records (toggle, 80), the second finds it and stops.
    if (std::any_of(recentClicks_.begin(), recentClicks_.end(), samePress)) return;
    recentClicks_.push_back({s, p.pressFrame, frame_});
    // Set before the click handler runs, for Press to recognise the finger's copy later in this
    // frame.
    if (p.pressFrame == frame_) lastPress_.clicked = true;
    s->OnPointerClick();
}

void UISystem::BeginFrame() {
    Engine* engine = Engine::TryCurrent();
    if (!engine) return;
    const InputState& in = engine->Get<InputSubsystem>().state();
    // The count goes up before old clicks are dropped: one from frame 100 is still there in 101
    // and gone in 102.
    ++frame_;
    // The finger's release of a quick click comes one frame after the mouse's.
    std::erase_if(recentClicks_,
                  [this](const RecentClick& c) { return c.clickFrame + 1 < frame_; });
    if (canvases_.empty()) return;

    const bool locked = Screen::lockState() == CursorLockMode::Locked;
    const Vector2 mouse =
        locked ? Vector2(Screen::width() * 0.5f, Screen::height() * 0.5f) : in.mousePosition();
    Selectable* hover = Raycast(mouse);
    if (Selectable* old = hovered_.Get(); old && old != hover) old->SetHighlighted(false);
    hovered_ = Ref<Selectable>(hover);
    if (hover) hover->SetHighlighted(hover->interactable);

    Pointer& m = PointerFor(kMousePointer);
    // Down, held, up in this order lets a press and release within one frame still make a click.
    if (in.GetMouseButtonDown(0)) Press(m, mouse);
    if (in.GetMouseButton(0)) Drag(m, mouse);
    if (in.GetMouseButtonUp(0)) Release(m, mouse, false);

    // The mouse is marked seen up front and so is not dropped below; a finger stays only while the
    // touch list has it.
    for (Pointer& p : pointers_) p.seen = p.id == kMousePointer;
    for (const Touch& t : in.touches()) {
        Pointer& p = PointerFor(t.fingerId);
        p.seen = true;
        switch (t.phase) {
            case TouchPhase::Began:
                Press(p, t.position);
                break;
            case TouchPhase::Moved:
                Drag(p, t.position);
                break;
            case TouchPhase::Stationary:
                break;
            case TouchPhase::Ended:
                Release(p, t.position, false);
                break;
            case TouchPhase::Canceled:
                Release(p, t.position, true);
                break;
        }
    }
    // For a finger that vanished without Ended or Canceled, the control loses its pressed look and
    // gets no click.
    for (Pointer& p : pointers_)
        if (!p.seen)
            if (Selectable* s = p.pressed.Get()) s->SetPressed(false);
    std::erase_if(pointers_, [](const Pointer& p) { return !p.seen; });

    // The controller and the keyboard work the screens, not the hunt: while the game
    // holds the cursor there is nothing to focus.
    reachable_.clear();
    // Engage stands first in the test so that it sees the input even while the cursor is locked;
    // the list then stays empty and Update drops the focus.
    if (focus_.Engage(in) && !locked) {
        CollectTargets();
        CollectReachable(reachable_);
    }
    focus_.Update(in, reachable_, Time::realtimeSinceStartup());
}

void UISystem::DrawFocusFrame(const Canvas& canvas) {
    const UIFocus::Candidate* f = focus_.shown();
    if (!f || f->canvas != &canvas) return;
    // A frame of four bars just outside the control, over the rest of its canvas.
    constexpr float kGap = 3.0f, kWidth = 4.0f;
    const Rect r = f->rect;
    // For x 100 and width 200 the frame runs from 93 to 307, and its right bar starts at 303, 3
    // pixels past the control's end.
    const float x0 = r.x - kGap - kWidth, y0 = r.y - kGap - kWidth;
    const float w = r.width + 2.0f * (kGap + kWidth), h = r.height + 2.0f * (kGap + kWidth);
    const Rect bars[] = {{x0, y0, w, kWidth},
                         {x0, y0 + h - kWidth, w, kWidth},
                         {x0, y0, kWidth, h},
                         {x0 + w - kWidth, y0, kWidth, h}};
    for (const Rect& bar : bars) {
        DrawCommand2D& c = drawList_.Add();
        c.kind = DrawCommand2D::Kind::Image;
        c.canvasSortOrder = canvas.sortOrder;
        c.overGui = canvas.overGui;
        c.rect = bar;
        c.color = Color{1.0f, 0.85f, 0.2f, 1.0f};
    }
}

// --- Draw list ----------------------------------------------------------------

void UISystem::VisitDraw(Transform& t, const UIRect::Frame& parent, const Canvas& canvas,
                         bool isRoot) {
    // Adds commands parent first, as VisitTargets does, so children are painted over their parent.
    // Each reference from drawList_.Add is finished with before the next Add, which may move the
    // storage.
    const int sortOrder = canvas.sortOrder;
    const bool overGui = canvas.overGui;
    GameObject& go = t.gameObject();
    if (!go.activeInHierarchy()) return;
    if (!isRoot && go.GetComponent<Canvas>()) return;
    const UIRect* r = go.GetComponent<UIRect>();
    UIRect::Frame frame = parent;
    if (Live(r)) {
        if (!isRoot) frame = r->ComputeFrame(parent);
        const Rect screen = UIRect::ScreenRect(frame);
        // Before the children are laid out: the fill and handle follow the value.
        if (Slider* slider = go.GetComponent<Slider>()) slider->UpdateVisuals();
        const Image* img = go.GetComponent<Image>();
        if (Live(img)) {
            const float amount =
                img->type == ImageType::Filled ? math::Clamp01(img->fillAmount) : 1.0f;
            if (amount > 0.0f) {
                DrawCommand2D& c = drawList_.Add();
                c.kind = DrawCommand2D::Kind::Image;
                c.canvasSortOrder = sortOrder;
                c.overGui = overGui;
                c.rect = screen;
                c.texture = img->sprite.texture;
                c.uv = img->sprite.uv;
                c.color = img->color;
                // The control's tint colours only its target graphic, or this image when none is
                // set.
                if (const Selectable* s = go.GetComponent<Selectable>();
                    Live(s) && (!s->targetGraphic || s->targetGraphic.Get() == img))
                    c.color = c.color * s->tint();
                if (img->preserveAspect && img->sprite && img->sprite.texture.height > 0) {
                    // The sprite's size is its share of the texture: 512 x 256 with a uv of 0.25 x
                    // 0.5 is 128 x 128, aspect 1.
                    const float aspect = (img->sprite.texture.width * img->sprite.uv.width) /
                                         (img->sprite.texture.height * img->sprite.uv.height);
                    c.rect = FitAspect(c.rect, aspect);
                }
                // Done after the aspect fit, so that the fill takes its share of the visible
                // picture and not of the empty margins.
                if (img->type == ImageType::Filled) {
                    if (img->fillMethod == FillMethod::Radial360) {
                        c.radial = true;
                        c.radialFill = amount;
                        c.radialOrigin = img->fillOrigin;
                        c.radialClockwise = img->fillClockwise;
                    } else {
                        CutLinearFill(c, img->fillMethod, img->fillOrigin, amount);
                    }
                }
            }
        }
        const Text* txt = go.GetComponent<Text>();
        if (Live(txt) && !txt->text.empty()) {
            // Sizes go from canvas units to pixels by the vertical scale: font size 14 at scale
            // 1.5 becomes 21.
            const float scale = frame.scale.y;
            DrawCommand2D& c = drawList_.Add();
            c.kind = DrawCommand2D::Kind::Text;
            c.canvasSortOrder = sortOrder;
            c.overGui = overGui;
            c.rect = screen;
            c.color = txt->color;
            c.outlineColor = txt->outlineColor;
            c.outlineWidth = txt->outlineWidth * scale;
            c.fontSize = static_cast<float>(txt->fontSize) * scale;
            c.alignment = txt->alignment;
            c.bestFit = txt->resizeTextForBestFit;
            c.minFontSize = static_cast<float>(txt->resizeTextMinSize) * scale;
            c.maxFontSize = static_cast<float>(txt->resizeTextMaxSize) * scale;
            drawList_.SetText(c, txt->text);
        }
    }
    for (Transform* child : t.children()) VisitDraw(*child, frame, canvas, false);
}

// Canvases are sorted again, since they may have changed after BeginFrame. The focus frame is
// added after its own canvas's walk and so lies over that canvas, yet under the ones that follow.
void UISystem::CollectDrawList() {
    drawList_.Clear();
    SortCanvases();
    for (Canvas* c : sorted_) {
        VisitDraw(c->transform(), CanvasFrameOf(*c), *c, true);
        DrawFocusFrame(*c);
    }
}

void UISystem::EndGui() {
    CollectDrawList();
}

}  // namespace engine
