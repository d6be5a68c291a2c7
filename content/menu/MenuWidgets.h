// MenuWidgets: the building blocks the splash and menu scene builders lay their
// screens out with (panels, labels, buttons, pictures, sliders, switches), so every
// screen shares one look.
#pragma once

#include <string>

#include "engine/base/Color.h"
#include "engine/core/GameObject.h"
#include "engine/math/Math.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UIRect.h"

namespace content {

class MenuWidgets {
public:
    // The look shared by the screens.
    static constexpr engine::Color kPanel = engine::Color::Hex(0x11161C, 0.78f);
    static constexpr engine::Color kAccent = engine::Color::Hex(0xE0902E);
    static constexpr engine::Color kPlain = engine::Color::Hex(0x3C5A4A);
    static constexpr engine::Color kText = engine::Color::Hex(0xF4EFE4);
    static constexpr engine::Color kTrack = engine::Color::Hex(0x2A3038);
    // An opaque screen: nothing of the screen it is opened over shows through.
    static constexpr engine::Color kSolid = engine::Color::Hex(0x0E1217);

    // Where an element sits in its parent: anchor (and pivot) as a normalised point,
    // an offset and a size in canvas units.
    struct Place {
        engine::Vector2 anchor{0.5f, 0.5f};
        engine::Vector2 offset{0.0f};
        engine::Vector2 size{100.0f, 100.0f};
    };

    // A screen-space canvas (1280 x 720 reference) as a root object of the scene.
    static engine::GameObject& Canvas(engine::Scene& scene, const char* name, int sortOrder = 0);
    // A UI object under `parent`; with stretch it fills the parent and `place` is unused.
    static engine::UIRect& Element(engine::GameObject& parent, const char* name, const Place& place,
                                   bool stretch = false);
    // A full-size panel of `color` (Clear for an invisible grouping element).
    static engine::GameObject& Panel(engine::GameObject& parent, const char* name,
                                     const engine::Color& color);
    static engine::Text& Label(engine::GameObject& parent, const char* name, const Place& place,
                               const std::string& text, int fontSize,
                               engine::TextAnchor align = engine::TextAnchor::MiddleCenter);
    static engine::Image& Picture(engine::GameObject& parent, const char* name, const Place& place,
                                  const engine::Sprite& sprite,
                                  const engine::Color& color = engine::Color::White());
    // A flat button with a caption (empty: no caption).
    static engine::Button& Button(engine::GameObject& parent, const char* name, const Place& place,
                                  const std::string& caption, const engine::Color& color = kPlain,
                                  int fontSize = 28);
    // A horizontal slider with a track, a fill and a handle.
    static engine::Slider& Slider(engine::GameObject& parent, const char* name, const Place& place,
                                  float min, float max);
    // A progress bar that only shows: a track and a fill (0..1, empty when built), with
    // no handle that looks as if it could be dragged.
    static engine::Slider& Bar(engine::GameObject& parent, const char* name, const Place& place);
    // A check box.
    static engine::Toggle& Toggle(engine::GameObject& parent, const char* name, const Place& place);
};

}  // namespace content
