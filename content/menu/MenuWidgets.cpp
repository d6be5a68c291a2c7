/*
 * Builds the menu's widgets as trees of game objects, so that screen builders only state places,
 * texts and colours. Canvas makes the root; every other builder goes through Element, which
 * creates the child object, puts it on the UI layer, hangs it under its parent and lays out its
 * rectangle. The builder then adds the drawing and control components and returns a reference,
 * through which the caller attaches listeners or sets further fields. No builder adds a listener
 * itself, and nothing is remembered between calls.
 */
#include "content/menu/MenuWidgets.h"

#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "game/core/PhysicsLayersAndTags.h"

namespace content {

using engine::GameObject;

GameObject& MenuWidgets::Canvas(engine::Scene& scene, const char* name, int sortOrder) {
    GameObject& go = scene.Create(name);
    go.SetLayer(Layers::UI);
    auto& canvas = go.AddComponent<engine::Canvas>();
    canvas.referenceResolution = {1280.0f, 720.0f};
    // Every screen, the settings screen's two columns above all, is laid out for the
    // whole 1280 x 720 area: a window narrower than 16:9 must still show all of it.
    canvas.screenMatchMode = engine::Canvas::ScreenMatchMode::Expand;
    canvas.sortOrder = sortOrder;
    return go;
}

// The anchor is a single point and doubles as the pivot, so an offset is measured from the
// parent's edge or corner to the same edge or corner of the element. With anchor {0.5, 1}, offset
// {0, -30} and size {800, 60}, the element is centred, its top lies 30 units below the parent's
// top and its bottom 90 below.
engine::UIRect& MenuWidgets::Element(GameObject& parent, const char* name, const Place& place,
                                     bool stretch) {
    GameObject& go = parent.scene().Create(name);
    go.SetLayer(Layers::UI);
    go.transform().SetParent(&parent.transform(), false);
    auto& rect = go.AddComponent<engine::UIRect>();
    if (stretch) {
        rect.Stretch();
        return rect;
    }
    rect.SetAnchors(place.anchor, place.anchor);
    rect.pivot = place.anchor;
    rect.anchoredPosition = place.offset;
    rect.sizeDelta = place.size;
    return rect;
}

GameObject& MenuWidgets::Panel(GameObject& parent, const char* name, const engine::Color& color) {
    engine::UIRect& rect = Element(parent, name, {}, true);
    // A fully transparent colour adds no Image at all, so a grouping panel has nothing to draw.
    if (color.a > 0.0f) rect.gameObject().AddComponent<engine::Image>().color = color;
    return rect.gameObject();
}

engine::Text& MenuWidgets::Label(GameObject& parent, const char* name, const Place& place,
                                 const std::string& text, int fontSize, engine::TextAnchor align) {
    auto& label = Element(parent, name, place).gameObject().AddComponent<engine::Text>();
    label.text = text;
    label.fontSize = fontSize;
    label.color = kText;
    label.alignment = align;
    return label;
}

engine::Image& MenuWidgets::Picture(GameObject& parent, const char* name, const Place& place,
                                    const engine::Sprite& sprite, const engine::Color& color) {
    auto& image = Element(parent, name, place).gameObject().AddComponent<engine::Image>();
    image.sprite = sprite;
    image.color = color;
    // The sprite is fitted inside the place without distortion: a 320 x 180 picture in a 72 x 72
    // place shows 72 wide and 40.5 high.
    image.preserveAspect = true;
    // Pictures decorate; the controls under or around them take the clicks.
    image.raycastTarget = false;
    return image;
}

engine::Button& MenuWidgets::Button(GameObject& parent, const char* name, const Place& place,
                                    const std::string& caption, const engine::Color& color,
                                    int fontSize) {
    GameObject& go = Element(parent, name, place).gameObject();
    // Flat faces, as the HUD's and the pause panel's: one button style in every screen,
    // and a plain rectangle keeps its corners at any size.
    auto& face = go.AddComponent<engine::Image>();
    face.color = color;
    auto& button = go.AddComponent<engine::Button>();
    button.targetGraphic = &face;
    // The caption is a child object as large as the button. An empty caption makes no Text child,
    // so a caller that looks the label up later to change it, as SettingsPanel does, must pass
    // some starting text.
    if (!caption.empty())
        Label(go, "Text", {{0.5f, 0.5f}, {0.0f, 0.0f}, place.size}, caption, fontSize);
    return button;
}

engine::Slider& MenuWidgets::Bar(GameObject& parent, const char* name, const Place& place) {
    GameObject& go = Element(parent, name, place).gameObject();
    go.AddComponent<engine::Image>().color = kTrack;
    auto& fill = Element(go, "Fill", {}, true);
    fill.gameObject().AddComponent<engine::Image>().color = kAccent;
    auto& bar = go.AddComponent<engine::Slider>();
    bar.fillRect = &fill;
    bar.interactable = false;  // it shows progress; the player does not drag it
    // Goes through the call that does not notify, since this is only the starting state; the
    // visuals are refreshed after the fill has been assigned.
    bar.SetValueWithoutNotify(0.0f);
    bar.UpdateVisuals();
    return bar;
}

engine::Slider& MenuWidgets::Slider(GameObject& parent, const char* name, const Place& place,
                                    float min, float max) {
    GameObject& go = Element(parent, name, place).gameObject();
    go.AddComponent<engine::Image>().color = kTrack;
    auto& fill = Element(go, "Fill", {}, true);
    fill.gameObject().AddComponent<engine::Image>().color = kAccent;
    // The handle is 12 units taller than the track, so it stands out 6 above and 6 below: a
    // 14-unit track gets a 26-unit handle.
    auto& handle = Element(go, "Handle", {{0.0f, 0.5f}, {0.0f, 0.0f}, {18.0f, place.size.y + 12}});
    // Replaces the left-edge pivot that Element copied from the anchor, so the handle is centred
    // on its anchor point instead of starting there.
    handle.pivot = {0.5f, 0.5f};
    handle.gameObject().AddComponent<engine::Image>().color = kText;
    auto& slider = go.AddComponent<engine::Slider>();
    slider.minValue = min;
    slider.maxValue = max;
    slider.fillRect = &fill;
    slider.handleRect = &handle;
    slider.UpdateVisuals();
    return slider;
}

engine::Toggle& MenuWidgets::Toggle(GameObject& parent, const char* name, const Place& place) {
    GameObject& go = Element(parent, name, place).gameObject();
    go.AddComponent<engine::Image>().color = kTrack;
    // The mark takes 60 percent of the box, 24 units in a box of 40, which leaves a rim of the
    // track colour around it.
    auto& mark = Element(go, "Checkmark", {{0.5f, 0.5f}, {0.0f, 0.0f}, place.size * 0.6f});
    auto& markImage = mark.gameObject().AddComponent<engine::Image>();
    markImage.color = kAccent;
    // Clicks pass through the mark to the box beneath, which belongs to the object that carries
    // the Toggle.
    markImage.raycastTarget = false;
    auto& toggle = go.AddComponent<engine::Toggle>();
    toggle.graphic = &markImage;
    return toggle;
}

}  // namespace content
