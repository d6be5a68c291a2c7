// PiecePool: the pieces of the particle bursts (an object with a mesh renderer each),
// made when a level loads and reused, so that a shot's bursts only place and show
// pieces instead of creating objects in the frame of the hit.
#pragma once

#include <cstddef>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"

namespace content {

class PiecePool {
public:
    // Makes `count` idle pieces in `scene` beforehand (what a few kills in a row use).
    static void Prewarm(engine::Scene& scene, int count);
    // An idle piece of `scene`, active and without a parent; a new one when none is idle.
    static engine::GameObject& Take(engine::Scene& scene);
    // Hides a piece of a burst and keeps it for the next one.
    static void Give(engine::GameObject& piece);
    // Idle pieces kept (of any scene, dead ones not yet dropped included).
    static std::size_t idleCount() { return idle_.size(); }

private:
    static engine::GameObject& Make(engine::Scene& scene);

    static inline std::vector<engine::Ref<engine::GameObject>> idle_;
};

}  // namespace content
