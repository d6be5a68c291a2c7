/*
 * Throws pooled pieces out from an object and moves them by hand until they shrink to nothing.
 * Start fits `size` to the view once, then borrows pieces from PiecePool and gives each a velocity
 * and lifetime. Update moves and shrinks them, hands spent ones back to the pool and drops them
 * from pieces_.
 */
#include "content/effects/ParticleBurst.h"

#include <algorithm>
#include <string>

#include "content/effects/PiecePool.h"
#include "content/effects/ViewScale.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/components/MeshRenderer.h"

namespace content {

void ParticleBurst::FitToView() {
    if (!mesh || (minPixels <= 0.0f && maxScreenShare <= 0.0f)) return;
    const float pixel = ViewScale::PixelAt(transform().position());
    const engine::Vector3 extent = mesh->bounds().size();
    const float piece = std::max({extent.x, extent.y, extent.z});
    // Zero means no view draws or the mesh has no extent: size stays as built and nothing is
    // divided by zero.
    if (pixel <= 0.0f || piece <= 0.0f) return;
    // The cap below comes after this minimum, so it wins when the two conflict. At 0.01 m per
    // pixel, a 0.02 m mesh with minPixels 3 needs a scale of at least 1.5.
    if (minPixels > 0.0f) size = std::max(size, minPixels * pixel / piece);
    if (maxScreenShare > 0.0f) {
        const float screen = pixel * static_cast<float>(std::max(engine::Screen::height(), 1));
        size = std::min(size, maxScreenShare * screen / piece);
    }
}

void ParticleBurst::Start() {
    FitToView();
    engine::Transform& t = transform();
    const engine::Vector3 forward = t.forward();
    pieces_.reserve(static_cast<size_t>(std::max(count, 0)));
    for (int i = 0; i < count; ++i) {
        engine::GameObject& go = PiecePool::Take(gameObject().scene());
        go.SetLayer(gameObject().layer());
        go.transform().SetParent(&t, false);
        go.transform().SetLocalPosition(engine::Vector3(0.0f));
        // A reused piece comes back shrunk by its last burst, so its scale is set anew.
        go.transform().SetLocalScale(engine::Vector3(size));
        go.transform().SetLocalRotation(engine::Random::rotation());
        auto* renderer = go.GetComponent<engine::MeshRenderer>();
        if (!renderer) renderer = &go.AddComponent<engine::MeshRenderer>();
        renderer->mesh = mesh;
        renderer->sharedMaterial = material;
        const engine::Vector3 jitter = engine::Random::insideUnitSphere() * spread;
        const float pace = speed * engine::Random::Range(0.5f, 1.0f);
        // A burst varies a little so two impacts never look stamped out.
        pieces_.push_back({&go, engine::math::Normalize(forward + jitter) * pace, 0.0f,
                           life * engine::Random::Range(0.6f, 1.0f)});
    }
}

void ParticleBurst::Update() {
    const float dt = engine::Time::deltaTime();
    const engine::Vector3 fall(0.0f, -9.81f * gravityScale * dt, 0.0f);
    for (Piece& p : pieces_) {
        if (!p.object) continue;
        p.age += dt;
        p.velocity += fall;
        engine::Transform& pt = p.object->transform();
        // Moved in world space, so gravity pulls straight down however the parent burst is turned.
        pt.SetPosition(pt.position() + p.velocity * dt);
        const float left = 1.0f - p.age / p.lifetime;
        if (left <= 0.0f) {
            // Back to the pool: the next burst shows it again.
            PiecePool::Give(*p.object);
            // Clearing the reference lets the erase below drop the entry, so this burst lets go of
            // a piece another may take.
            p.object.Reset();
            continue;
        }
        pt.SetLocalScale(engine::Vector3(size * left));
    }
    std::erase_if(pieces_, [](const Piece& p) { return !p.object || !p.object->activeSelf(); });
}

}  // namespace content
