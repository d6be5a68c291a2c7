// TextureRef and Sprite: how UI images and GUI draws name a picture without the UI
// depending on the renderer. The renderer resolves `texture` (an engine::Texture of
// engine/render/resources/Texture.h) when it draws; the UI itself only reads the pixel size.
#pragma once

#include <memory>
#include <string>

#include "engine/base/Rect.h"

namespace engine {

class Texture;

struct TextureRef {
    // Shared so a draw list can never outlive the pixels it names. May be null: an
    // empty TextureRef draws as a plain rectangle of the draw's colour.
    std::shared_ptr<const Texture> texture;
    int width = 0;  // pixels; used for aspect and "own size" layouts
    int height = 0;

    explicit operator bool() const { return texture != nullptr; }
    bool operator==(const TextureRef& o) const { return texture == o.texture; }

    // From any shared texture type with width()/height() (engine::TexturePtr).
    template <class T>
    static TextureRef From(const std::shared_ptr<T>& t) {
        if (!t) return {};
        return {t, t->width(), t->height()};
    }
};

// A picture for UI images: a texture and the part of it to show.
struct Sprite {
    TextureRef texture;
    Rect uv{0.0f, 0.0f, 1.0f, 1.0f};  // normalised, lower-left origin
    std::string name;

    explicit operator bool() const { return static_cast<bool>(texture); }
    bool operator==(const Sprite& o) const { return texture == o.texture && uv == o.uv; }
};

}  // namespace engine
