#include "engine/physics/PhysicsDebugLines.h"
namespace engine {
void PhysicsDebugLines::Build(const PhysicsWorld&, std::vector<PhysicsDebugLine>& out,
                              const PhysicsDebugLineOptions&) {
    out.clear();
}
void PhysicsDebugLines::Build(const PhysicsWorld& world, std::vector<PhysicsDebugLine>& out) {
    Build(world, out, PhysicsDebugLineOptions{});
}
}  // namespace engine
