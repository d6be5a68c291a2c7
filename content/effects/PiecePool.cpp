#include "content/effects/PiecePool.h"

#include <utility>

#include "engine/core/Transform.h"
#include "engine/render/components/MeshRenderer.h"

namespace content {

engine::GameObject& PiecePool::Make(engine::Scene& scene) {
    engine::GameObject& go = scene.Create("Piece");
    go.AddComponent<engine::MeshRenderer>();
    return go;
}

void PiecePool::Prewarm(engine::Scene& scene, int count) {
    idle_.reserve(idle_.size() + static_cast<std::size_t>(count > 0 ? count : 0));
    for (int i = 0; i < count; ++i) {
        engine::GameObject& go = Make(scene);
        go.SetActive(false);
        idle_.emplace_back(&go);
    }
}

engine::GameObject& PiecePool::Take(engine::Scene& scene) {
    // Pieces of a scene that has gone, or taken down with their burst, are dropped
    // as they come up; a piece of another scene stays for its own.
    for (std::size_t i = idle_.size(); i-- > 0;) {
        engine::GameObject* go = idle_[i].Get();
        if (go && go->destroyRequested()) go = nullptr;
        if (go && &go->scene() != &scene) continue;
        if (i + 1 != idle_.size()) idle_[i] = std::move(idle_.back());
        idle_.pop_back();
        if (!go) continue;
        go->SetActive(true);
        return *go;
    }
    return Make(scene);
}

void PiecePool::Give(engine::GameObject& piece) {
    piece.SetActive(false);
    piece.transform().SetParent(nullptr, false);
    // Storage for the idle list grows only past the most pieces ever idle at once.
    idle_.emplace_back(&piece);
}

}  // namespace content
