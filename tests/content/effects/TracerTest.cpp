// The bullet's streak and the slug at its head, as the view that draws them sees it.
#include "content/effects/Tracer.h"

#include <gtest/gtest.h>

#include <cmath>

#include "content/effects/ImpactEffects.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/render/components/Camera.h"

namespace content {
namespace {

using engine::Vector3;

class TracerTest : public ::testing::Test {
protected:
    engine::Engine eng;
    engine::Scene& scene() { return eng.scenes().activeScene(); }

    engine::Camera& View(const char* name, const char* tag) {
        engine::GameObject& go = scene().Create(name);
        go.SetTag(tag);
        return go.AddComponent<engine::Camera>();  // at the origin, looking along +z
    }
    // Pixels the slug spans on a 720-pixel-high screen seen by `view`.
    static float SlugPixels(const engine::GameObject& slug, const engine::Camera& view) {
        const float distance =
            engine::math::Distance(slug.transform().position(), view.transform().position());
        const float pixel =
            2.0f * distance * std::tan(view.fieldOfView * 0.5f * engine::math::kDeg2Rad) / 720.0f;
        return Tracer::kSlugLength * slug.transform().localScale().z / pixel;
    }
};

TEST_F(TracerTest, TheSlugRidesTheStreaksHeadAndStaysInSightFarOut) {
    engine::Screen::SetSize(1280, 720);
    engine::Camera& eye = View("Eye", "MainCamera");
    engine::GameObject& bullet = scene().Create("Bullet");
    ImpactEffects::AddTracer(bullet);
    auto* tracer = bullet.GetComponent<Tracer>();
    ASSERT_NE(tracer, nullptr);
    ASSERT_TRUE(tracer->slug);
    EXPECT_FALSE(tracer->slug->activeSelf()) << "not before the bullet flies";

    for (const float z : {3.0f, 300.0f, 600.0f}) {
        bullet.transform().SetPosition({0.0f, 0.0f, z});
        eng.Frame(1.0 / 60.0);
        ASSERT_TRUE(tracer->slug->activeSelf());
        EXPECT_LT(engine::math::Distance(tracer->slug->transform().position(), {0, 0, z}), 1e-4f);
        EXPECT_GE(SlugPixels(*tracer->slug, eye), tracer->slugPixels - 1e-3f) << z;
    }
    bullet.transform().SetPosition({0.0f, 0.0f, 3.0f});
    eng.Frame(1.0 / 60.0);
    EXPECT_FLOAT_EQ(tracer->slug->transform().localScale().z, 1.0f) << "its own size up close";

    // The bullet camera took the view: it sizes the slug by its own sight.
    engine::Camera& film = View("Film", "Untagged");
    film.transform().SetPosition({0.0f, 0.0f, -400.0f});
    eye.SetEnabled(false);
    eng.Frame(1.0 / 60.0);
    EXPECT_GE(SlugPixels(*tracer->slug, film), tracer->slugPixels - 1e-3f);
}

}  // namespace
}  // namespace content
