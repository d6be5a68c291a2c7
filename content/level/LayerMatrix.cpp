#include "content/level/LayerMatrix.h"

#include "engine/physics/Physics.h"
#include "game/core/PhysicsLayersAndTags.h"

namespace content {

void LayerMatrix::Apply() {
    using engine::Physics;
    Physics::IgnoreLayerCollision(Layers::Corpse, Layers::AnimalMover);
    Physics::IgnoreLayerCollision(Layers::Corpse, Layers::Animal);
    Physics::IgnoreLayerCollision(Layers::Corpse, Layers::Player);
    // Another animal's bones would snag a capsule on every pass; capsules bump instead.
    Physics::IgnoreLayerCollision(Layers::Animal, Layers::AnimalMover);
    Physics::IgnoreLayerCollision(Layers::Animal, Layers::Animal);
    // Nothing stands on the water.
    for (int layer = 0; layer < 32; ++layer) Physics::IgnoreLayerCollision(Layers::Water, layer);
}

}  // namespace content
