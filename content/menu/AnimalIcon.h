// AnimalIcon: a small side-on picture of an animal of the game, painted from its
// traits (coat, stripes or spots, mane, horns, the ape's upright build), once per kind.
#pragma once

#include "content/animals/AnimalTraits.h"
#include "engine/base/Sprite.h"

namespace content {

class AnimalIcon {
public:
    static constexpr int kSize = 64;  // pixels, square

    static const engine::Sprite& Of(const AnimalTraits& traits);
};

}  // namespace content
