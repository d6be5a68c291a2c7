// QueryTriggerInteraction: whether a ray cast reports trigger colliders.
#pragma once

namespace engine {

enum class QueryTriggerInteraction {
    UseGlobal,  // follow Physics::queriesHitTriggers() (false unless the game changes it)
    Ignore,
    Collide,
};

}  // namespace engine
