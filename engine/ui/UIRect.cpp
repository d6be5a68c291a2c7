/*
 * Computes where an element lands on screen from its anchors, pivot and size. A Frame maps local
 * canvas units to pixels: ParentFrameOf finds the one to lay out in, and ComputeFrame derives the
 * element's own from it. The getters here cache nothing and climb to a canvas or the screen on
 * each call, so a changed field shows at once. A caller walking down the hierarchy passes the
 * parent frame in and avoids that climb.
 */
#include "engine/ui/UIRect.h"

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"

namespace engine {
namespace {
UIRect::Frame CanvasFrame(const Canvas& c) {
    const float s = c.scaleFactor();
    return {Vector2(0.0f), Vector2(s), c.canvasRect()};
}
}  // namespace

// Climbs past objects with neither a UIRect nor a Canvas. A UIRect ends the loop, and its
// ComputeFrame continues the climb by recursion.
UIRect::Frame UIRect::ParentFrameOf(const Component& c) {
    for (Transform* t = c.transform().parent(); t; t = t->parent()) {
        GameObject& go = t->gameObject();
        if (const UIRect* r = go.GetComponent<UIRect>()) {
            // A canvas's own UIRect is the canvas area.
            if (const Canvas* cv = go.GetComponent<Canvas>()) return CanvasFrame(*cv);
            return r->ComputeFrame();
        }
        if (const Canvas* cv = go.GetComponent<Canvas>()) return CanvasFrame(*cv);
    }
    return {Vector2(0.0f), Vector2(1.0f),
            Rect{0.0f, 0.0f, static_cast<float>(Screen::width()),
                 static_cast<float>(Screen::height())}};
}

UIRect::Frame UIRect::ComputeFrame() const {
    if (const Canvas* cv = gameObject().GetComponent<Canvas>()) return CanvasFrame(*cv);
    return ComputeFrame(ParentFrameOf(*this));
}

// With an 800x600 parent at scale 2 whose local and origin start at 0, centred anchors and pivot,
// anchoredPosition (10, 0) and sizeDelta 100x100, the pivot lies at (410, 300) units. The origin
// is then (820, 600) pixels and local runs from -50 to 50.
UIRect::Frame UIRect::ComputeFrame(const Frame& parent) const {
    const Vector2 pMin(parent.local.x, parent.local.y);
    const Vector2 pSize(parent.local.width, parent.local.height);
    const Vector2 aMin = pMin + anchorMin * pSize;
    const Vector2 aMax = pMin + anchorMax * pSize;
    const Vector2 size = (aMax - aMin) + sizeDelta;
    const Vector2 pivotPos = aMin + (aMax - aMin) * pivot + anchoredPosition;
    const Vector3 s3 = transform().localScale();
    Frame f;
    f.origin = parent.origin + parent.scale * pivotPos;
    f.scale = parent.scale * Vector2(s3.x, s3.y);
    f.local = Rect{-size.x * pivot.x, -size.y * pivot.y, size.x, size.y};
    return f;
}

Rect UIRect::rect() const {
    return ComputeFrame().local;
}

Rect UIRect::worldRect() const {
    return ScreenRect(ComputeFrame());
}

Rect UIRect::ScreenRect(const Frame& f) {
    Vector2 a = f.origin + f.scale * Vector2(f.local.x, f.local.y);
    Vector2 b = f.origin + f.scale * Vector2(f.local.xMax(), f.local.yMax());
    // A negative scale mirrors; keep the rectangle's size positive.
    const Vector2 lo = glm::min(a, b), hi = glm::max(a, b);
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

Vector2 UIRect::position() const {
    return ComputeFrame().origin;
}

Vector2 UIRect::screenScale() const {
    return ComputeFrame().scale;
}

void UIRect::SetPosition(const Vector2& screenPoint) {
    const Frame parent = ParentFrameOf(*this);
    // Pixels divided by the parent's scale give canvas units: 30 pixels at scale 2 add 15. An axis
    // scaled to zero is left alone, which avoids dividing by zero.
    const Vector2 d = screenPoint - position();
    if (parent.scale.x != 0.0f) anchoredPosition.x += d.x / parent.scale.x;
    if (parent.scale.y != 0.0f) anchoredPosition.y += d.y / parent.scale.y;
}

bool UIRect::Contains(const Vector2& p) const {
    const Rect r = worldRect();
    // Inclusive edges: a tap exactly on a button's border still hits it.
    return p.x >= r.x && p.x <= r.xMax() && p.y >= r.y && p.y <= r.yMax();
}

Canvas* UIRect::canvas() const {
    return GetComponentInParent<Canvas>();
}

void UIRect::Stretch() {
    anchorMin = Vector2(0.0f);
    anchorMax = Vector2(1.0f);
    anchoredPosition = Vector2(0.0f);
    sizeDelta = Vector2(0.0f);
}

}  // namespace engine
