// Blood from a wound: small droplets and a mist, sized to the animal and kept to a
// few pixels far out and to a sliver of the screen up close.
#include "content/effects/ImpactEffects.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "content/effects/ParticleBurst.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/render/components/Camera.h"

namespace content {
namespace {

class ImpactEffectsTest : public ::testing::Test {
protected:
    engine::Engine eng;
    engine::Camera* eye = nullptr;

    void SetUp() override {
        engine::Screen::SetSize(1280, 720);
        engine::GameObject& go = eng.scenes().activeScene().Create("Eye");
        go.SetTag("MainCamera");
        eye = &go.AddComponent<engine::Camera>();  // at the origin, looking along +z
    }
    // The largest and smallest piece of a spray `z` metres out, in screen pixels.
    std::pair<float, float> PiecePixels(const engine::Template& spray, float z) {
        engine::GameObject& go = engine::Instantiate(spray, {0, 0, z}, engine::math::kIdentity);
        eng.Frame(1.0 / 600.0);  // born, barely shrunk
        const float pixel =
            2.0f * z * std::tan(eye->fieldOfView * 0.5f * engine::math::kDeg2Rad) / 720.0f;
        float most = 0.0f, least = 1e9f;
        for (const ParticleBurst* b : go.GetComponentsInChildren<ParticleBurst>()) {
            const engine::Vector3 e = b->mesh->bounds().size();
            const float piece = std::max({e.x, e.y, e.z}) * b->size / pixel;
            most = std::max(most, piece);
            least = std::min(least, piece);
        }
        engine::Destroy(go);
        eng.Frame(1.0 / 600.0);
        return {most, least};
    }
};

TEST_F(ImpactEffectsTest, BloodIsDropletsAndMistSizedToTheAnimalAndTheView) {
    const engine::Template lion = ImpactEffects::BloodSpray(2.0f);
    const engine::Template rhino = ImpactEffects::BloodSpray(4.0f);

    // The bullet camera a couple of metres from the wound: no piece more than a
    // twenty-fifth of the screen.
    eye->fieldOfView = 20.0f;
    EXPECT_LE(PiecePixels(lion, 2.0f).first, 720.0f * 0.04f + 1e-3f);
    EXPECT_LE(PiecePixels(rhino, 2.0f).first, 720.0f * 0.04f + 1e-3f);
    // Through the deepest scope at 300 m every piece still shows.
    eye->fieldOfView = 3.0f;
    EXPECT_GE(PiecePixels(lion, 300.0f).second, 2.0f - 1e-3f);
    // In between, the bigger animal bleeds bigger.
    eye->fieldOfView = 20.0f;
    EXPECT_GT(PiecePixels(rhino, 25.0f).first, PiecePixels(lion, 25.0f).first * 1.5f);
}

}  // namespace
}  // namespace content
