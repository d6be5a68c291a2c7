/*
 * Keeps the list of enabled lines that the frame planner turns into ribbons, and gives their end
 * points in world space.
 */
#include "engine/render/components/LineRenderer.h"

#include <algorithm>

#include "engine/core/Transform.h"

namespace engine {
namespace {
std::vector<LineRenderer*>& LineRendererRegistry() {
    static std::vector<LineRenderer*> lines;
    return lines;
}
void Unregister(LineRenderer* l) {
    auto& r = LineRendererRegistry();
    r.erase(std::remove(r.begin(), r.end(), l), r.end());
}
}  // namespace

const std::vector<LineRenderer*>& LineRenderer::allLines() {
    return LineRendererRegistry();
}
void LineRenderer::OnEnable() {
    Unregister(this);
    LineRendererRegistry().push_back(this);
}
void LineRenderer::OnDisable() {
    Unregister(this);
}
LineRenderer::~LineRenderer() {
    // A line destroyed while still listed must not leave its pointer behind.
    Unregister(this);
}

Vector3 LineRenderer::WorldPoint(int index) const {
    // An index other than 1 reads point 0, so none reaches outside the array.
    const Vector3 p = GetPosition(index);
    return useWorldSpace ? p : transform().TransformPoint(p);
}

}  // namespace engine
