// ParticleBurst: a handful of small pieces thrown out from the object on its first
// frame, falling and shrinking away over their life. The impact, blood and dust
// effects are templates carrying one.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/math/Math.h"
#include "engine/render/resources/Material.h"
#include "engine/render/resources/Mesh.h"

namespace content {

class ParticleBurst : public engine::Component {
public:
    engine::MeshPtr mesh;  // shared by every piece
    engine::MaterialPtr material;
    int count = 8;
    float speed = 3.0f;         // m/s along the object's forward, spread by `spread`
    float spread = 0.6f;        // 0 a jet, 1 a hemisphere
    float gravityScale = 1.0f;  // share of 9.81 m/s^2 pulling the pieces down
    float life = 0.8f;          // seconds until a piece has shrunk away
    float size = 1.0f;          // scale of a piece at birth
    // Fitted to the view that draws the burst when it starts (0: as built): a piece is
    // at least minPixels across on screen and at most maxScreenShare of its height.
    float minPixels = 0.0f;
    float maxScreenShare = 0.0f;

    void Start() override;
    void Update() override;

    int liveCount() const { return static_cast<int>(pieces_.size()); }

private:
    void FitToView();

    struct Piece {
        engine::Ref<engine::GameObject> object;
        engine::Vector3 velocity;
        float age;
        float lifetime;
    };
    std::vector<Piece> pieces_;
};

}  // namespace content
