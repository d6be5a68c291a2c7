// The bursts' pieces come from a pool: a burst shows pieces an earlier one left, and
// the hit's frame creates no objects once the pool is warm.
#include "content/effects/PiecePool.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "content/effects/ParticleBurst.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/render/components/MeshRenderer.h"
#include "engine/render/resources/Material.h"
#include "engine/render/tools/MeshBuilder.h"

namespace content {
namespace {

// Runs particle bursts in a bare scene and counts the objects named "Piece" to tell reuse from
// creation. A helper sets up a burst, the next frame brings out its pieces, and the tests compare
// the burst's live count with the scene's total. One test lets a burst run out so that its pieces
// can serve the next; the other destroys a burst while its pieces still show.
class PiecePoolTest : public ::testing::Test {
protected:
    engine::Engine eng;
    // Bound from `eng`, so it must stay declared after it.
    engine::Scene& scene = eng.scenes().activeScene();
    engine::MeshPtr mesh = engine::MeshBuilder::Box(engine::Vector3(0.1f), engine::Color::White());

    ParticleBurst& Burst(const engine::Vector3& at, int count) {
        engine::GameObject& go = scene.Create("Burst");
        go.transform().SetPosition(at);
        auto& burst = go.AddComponent<ParticleBurst>();
        burst.mesh = mesh;
        burst.material = engine::Material::Create(engine::Color::White(), false);
        burst.count = count;
        burst.life = 0.1f;
        return burst;
    }
    long Pieces() {
        const auto all = eng.world().ObjectsOfScene(scene);
        // Counts pieces waiting in the pool and pieces on show alike, so the total grows only when
        // a new one is made.
        return std::count_if(all.begin(), all.end(),
                             [](const engine::GameObject* go) { return go->name() == "Piece"; });
    }
};

TEST_F(PiecePoolTest, ABurstShowsThePiecesAnEarlierOneLeft) {
    PiecePool::Prewarm(scene, 6);
    ASSERT_EQ(Pieces(), 6);
    ParticleBurst& first = Burst({0, 0, 0}, 6);
    eng.Frame(1.0 / 60.0);
    EXPECT_EQ(first.liveCount(), 6);
    EXPECT_EQ(Pieces(), 6) << "a warm pool makes no piece for a burst";
    // Twelve more frames add 0.2 s, twice the burst's life of 0.1 s, so every piece has run out.
    for (int i = 0; i < 12; ++i) eng.Frame(1.0 / 60.0);
    EXPECT_EQ(first.liveCount(), 0);
    EXPECT_TRUE(first.transform().children().empty()) << "spent pieces go back to the pool";

    // Two pieces more than the pool holds, and 50 away from the first burst, so a piece left at
    // its old place would miss the distance limit of 1 below.
    ParticleBurst& second = Burst({50, 0, 0}, 8);
    eng.Frame(1.0 / 60.0);
    EXPECT_EQ(Pieces(), 8) << "six reused, two made";
    ASSERT_EQ(second.liveCount(), 8);
    for (engine::Transform* piece : second.transform().children()) {
        EXPECT_TRUE(piece->gameObject().activeInHierarchy());
        auto* renderer = piece->gameObject().GetComponent<engine::MeshRenderer>();
        ASSERT_NE(renderer, nullptr);
        EXPECT_EQ(renderer->mesh, mesh);
        // Born at the new burst, not where the pool's piece last was.
        EXPECT_LT(engine::math::Distance(piece->position(), second.transform().position()), 1.0f);
    }
}

TEST_F(PiecePoolTest, PiecesTakenDownWithTheirBurstAreNotHandedOut) {
    ParticleBurst& doomed = Burst({0, 0, 0}, 4);
    eng.Frame(1.0 / 60.0);
    ASSERT_EQ(doomed.liveCount(), 4);
    // The pieces are still live here and go down with the burst; the frame after it lets the
    // destruction take effect before the count.
    engine::Destroy(doomed.gameObject());
    eng.Frame(1.0 / 60.0);
    EXPECT_EQ(Pieces(), 0);

    ParticleBurst& next = Burst({0, 0, 0}, 3);
    eng.Frame(1.0 / 60.0);
    EXPECT_EQ(next.liveCount(), 3);
    // The three are newly made: had the pool kept any of the four destroyed ones, the burst would
    // have been handed dead objects.
    EXPECT_EQ(Pieces(), 3);
}

}  // namespace
}  // namespace content
