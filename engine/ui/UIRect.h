// UIRect: the layout rectangle of a UI element, placed inside its parent's rectangle
// (the nearest ancestor with a UIRect, else the Canvas above it, else the screen).
//
// Units: anchoredPosition and sizeDelta are canvas units (reference pixels of the
// canvas); worldRect and position are screen pixels with the origin bottom-left and y
// up, the same space as Input::mousePosition. The Transform's localScale (x, y) scales
// the element about its pivot (children too); Transform position and rotation are not
// used by the layout.
#pragma once

#include "engine/base/Rect.h"
#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace engine {

class Canvas;

class UIRect : public Component {
public:
    // --- Editor fields --------------------------------------------------------
    // Normalised points of the parent rectangle; min == max pins the element to a
    // point, min != max stretches it.
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    // Normalised point of this rectangle that sits at the anchored position.
    Vector2 pivot{0.5f, 0.5f};
    // Offset of the pivot from the anchor reference point, canvas units.
    Vector2 anchoredPosition{0.0f};
    // Size beyond the anchors' span (the full size when the anchors meet).
    Vector2 sizeDelta{100.0f, 100.0f};

    // --- Layout results -------------------------------------------------------
    // This rectangle relative to its own pivot, canvas units (scale not applied).
    Rect rect() const;
    // On screen, pixels, bottom-left origin.
    Rect worldRect() const;
    // Pivot on screen, pixels.
    Vector2 position() const;
    // Moves the element so its pivot lands on `screenPoint` (changes anchoredPosition).
    void SetPosition(const Vector2& screenPoint);
    // Screen pixels per canvas unit at this element (canvas scale x Transform scales).
    Vector2 screenScale() const;
    bool Contains(const Vector2& screenPoint) const;
    // The canvas this element belongs to, or null.
    Canvas* canvas() const;

    // --- Set-up helpers -------------------------------------------------------
    // Fill the parent exactly.
    void Stretch();
    void SetAnchors(const Vector2& min, const Vector2& max) {
        anchorMin = min;
        anchorMax = max;
    }

    // How this element's local units map to the screen: screen = origin + scale * local,
    // with `local` the rectangle around the pivot.
    struct Frame {
        Vector2 origin{0.0f};
        Vector2 scale{1.0f};
        Rect local;
    };
    Frame ComputeFrame() const;
    // The same inside a known parent frame (no walk up the hierarchy).
    Frame ComputeFrame(const Frame& parent) const;
    static Rect ScreenRect(const Frame& f);

    // The frame children are placed in when their parent has no UIRect of its own.
    static Frame ParentFrameOf(const Component& c);
};

}  // namespace engine
