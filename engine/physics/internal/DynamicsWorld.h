// Private to engine/physics: Bullet's dynamics world with a way to drop the contacts
// it predicted for fast bodies.
#pragma once

#include "engine/physics/internal/BulletCommon.h"

namespace engine::physics_detail {

// A fast (continuous) body gets contacts predicted along its sweep at each step, and
// Bullet keeps them, pointing at what the sweep hit, until the next step begins. They
// belong to no broadphase pair, so removing the object they point at leaves them
// dangling; the world drops them before it removes anything.
class DynamicsWorld final : public btDiscreteDynamicsWorld {
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

    void DropPredictedContacts() { releasePredictiveContacts(); }
};

}  // namespace engine::physics_detail
