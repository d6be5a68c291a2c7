// Material: how a mesh's surface looks (colour, texture, lit or unlit, vertex
// colours). Shared between renderers; renderers with the same material batch together.
#pragma once

#include <memory>
#include <string>

#include "engine/base/Color.h"
#include "engine/render/resources/Texture.h"

namespace engine {

class Material {
public:
    std::string name;
    // Multiplies the vertex colour and the texture.
    Color color = Color::White();
    // Null: untextured.
    TexturePtr texture;
    // Unlit materials ignore lights and fog's darkening (the sky, effects, markers).
    bool lit = true;
    bool vertexColors = true;
    // Drawn after the opaque pass with alpha blending and without depth writes.
    bool transparent = false;

    static std::shared_ptr<Material> Create(const Color& color = Color::White(), bool lit = true) {
        auto m = std::make_shared<Material>();
        m->color = color;
        m->lit = lit;
        return m;
    }
};

using MaterialPtr = std::shared_ptr<Material>;

}  // namespace engine
