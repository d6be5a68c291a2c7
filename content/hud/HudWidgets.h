// HudWidgets: the building blocks the hunting scene's HUD is laid out with: an element
// placed at a corner or edge of its parent, plain blocks, outlined labels and buttons,
// all in the HUD's look (HudStyle).
#pragma once

#include <functional>
#include <string>

#include "engine/base/Color.h"
#include "engine/base/TextAnchor.h"
#include "engine/math/Math.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Object;
class Text;
class Transform;
}  // namespace engine

namespace content {

class HudWidgets {
public:
    // Where an element sits in its parent: the anchor point, the element's own pivot on
    // it, the offset (canvas units) and the size.
    struct Place {
        engine::Vector2 anchor{0.5f, 0.5f};
        engine::Vector2 pivot{0.5f, 0.5f};
        engine::Vector2 at{0.0f};
        engine::Vector2 size{100.0f, 100.0f};
    };

    // Corners and edges, so a layout reads like a sketch of the screen.
    static constexpr engine::Vector2 kTopLeft{0.0f, 1.0f}, kTopRight{1.0f, 1.0f};
    static constexpr engine::Vector2 kBottomLeft{0.0f, 0.0f}, kBottomRight{1.0f, 0.0f};
    static constexpr engine::Vector2 kBottom{0.5f, 0.0f}, kTop{0.5f, 1.0f};
    static constexpr engine::Vector2 kLeft{0.0f, 0.5f}, kCentre{0.5f, 0.5f};

    static engine::GameObject& Element(engine::Transform& parent, const char* name, const Place& p);
    // An element filling its parent: a group to switch or lay out as one.
    static engine::GameObject& Stretched(engine::Transform& parent, const char* name);
    static engine::Image& Block(engine::GameObject& go, engine::Color color,
                                bool blocksPointer = true);
    static engine::Text& Words(engine::GameObject& go, const std::string& text, int size,
                               engine::TextAnchor align = engine::TextAnchor::MiddleCenter);
    static engine::Text& Label(engine::Transform& parent, const char* name, const Place& p,
                               const std::string& text, int size,
                               engine::TextAnchor align = engine::TextAnchor::MiddleCenter);
    // A block that clicks; `action` is bound to `owner`.
    static engine::Button& ButtonAt(engine::Transform& parent, const char* name, const Place& p,
                                    engine::Color color, const engine::Object* owner,
                                    std::function<void()> action);
    // The click sound of every HUD button.
    static void Click();
};

}  // namespace content
