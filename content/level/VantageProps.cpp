#include "content/level/VantageProps.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/components/MeshRenderer.h"
#include "engine/render/resources/Material.h"
#include "engine/render/tools/MeshBuilder.h"
#include "game/core/PhysicsLayersAndTags.h"

namespace content {
namespace {

using engine::Color;
using engine::MeshBuilder;
using engine::Vector3;
namespace math = engine::math;

engine::Matrix4 Placed(const Vector3& p, const Vector3& scale = Vector3(1.0f)) {
    return math::TRS(p, math::kIdentity, scale);
}

// Legs splayed a little, a plank floor, rails on three sides at hip height (under
// the rifle's line), the ladder at the back. Built facing +z; the caller turns it.
engine::MeshPtr StandMesh(float height) {
    MeshBuilder b;
    const Color wood = Color::Hex(0x6E5238), plank = Color::Hex(0x8A6A48);
    const float half = VantageProps::kPlatformSize * 0.5f;
    const float top = height + 1.0f;
    for (float sx : {-1.0f, 1.0f})
        for (float sz : {-1.0f, 1.0f}) {
            // Splayed: the foot stands 0.3 m further out than the corner.
            const Vector3 foot{sx * (half + 0.3f), 0.0f, sz * (half + 0.3f)};
            const Vector3 corner{sx * (half - 0.1f), top, sz * (half - 0.1f)};
            const Vector3 mid = (foot + corner) * 0.5f;
            const Vector3 dir = math::Normalize(corner - foot);
            b.AddCylinder(
                0.09f, math::Distance(foot, corner), 6,
                {.transform = math::TRS(mid, math::FromToRotation(math::kUp, dir), Vector3(1.0f)),
                 .color = wood});
        }
    b.AddBox({VantageProps::kPlatformSize, 0.14f, VantageProps::kPlatformSize},
             {.transform = Placed({0.0f, height - 0.07f, 0.0f}), .color = plank});
    // Rails: front and both sides.
    b.AddBox({VantageProps::kPlatformSize, 0.08f, 0.08f},
             {.transform = Placed({0.0f, height + 0.85f, half - 0.05f}), .color = wood});
    for (float sx : {-1.0f, 1.0f})
        b.AddBox({0.08f, 0.08f, VantageProps::kPlatformSize},
                 {.transform = Placed({sx * (half - 0.05f), height + 0.85f, 0.0f}), .color = wood});
    // Ladder at the back: two stiles and rungs.
    for (float sx : {-0.3f, 0.3f})
        b.AddBox({0.07f, height, 0.07f},
                 {.transform = Placed({sx, height * 0.5f, -half - 0.35f}), .color = wood});
    for (float y = 0.4f; y < height; y += 0.45f)
        b.AddBox({0.6f, 0.05f, 0.06f},
                 {.transform = Placed({0.0f, y, -half - 0.35f}), .color = plank});
    return b.Build("TreeStand");
}

}  // namespace

void VantageProps::Create(engine::Scene& scene, const TerrainShape& land) {
    const VantageDef& v = land.place().vantage;
    if (v.kind != VantageKind::TreeStand) return;
    const float ground = land.Height(v.x, v.z);
    engine::GameObject& go = scene.Create("Vantage");
    go.SetTag(Tags::Scene);
    go.SetLayer(Layers::Terrain);
    go.transform().SetPosition({v.x, ground, v.z});
    const Vector3 look = v.look - Vector3(v.x, 0.0f, v.z);
    go.transform().SetRotation(
        math::Euler(0.0f, std::atan2(look.x, look.z) * math::kRad2Deg, 0.0f));
    auto& r = go.AddComponent<engine::MeshRenderer>();
    r.mesh = StandMesh(v.height);
    r.sharedMaterial = engine::Material::Create();
    r.sharedMaterial->name = "Wood";
    r.neverMoves = true;
    // The floor the hunter stands on; legs and rails let bullets by.
    go.AddComponent<engine::BoxCollider>(engine::BoxCollider::Def{
        .center = {0.0f, v.height - 0.1f, 0.0f}, .size = {kPlatformSize, 0.2f, kPlatformSize}});
}

}  // namespace content
