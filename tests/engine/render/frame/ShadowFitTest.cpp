// The sun's shadow map: covers the shadow distance around the vantage point,
// keeps its texel grid when it moves, is planned with the casters that throw
// shadows into the view (including ones the camera cannot see), and keeps the
// casters that never move apart so their depth is drawn only when it changes.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "engine/render/RenderSubsystem.h"
#include "engine/render/components/Camera.h"
#include "engine/render/components/Light.h"
#include "engine/render/components/MeshRenderer.h"
#include "engine/render/frame/ShadowFit.h"
#include "engine/render/tools/MeshBuilder.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

Vector3 Clip(const Matrix4& m, const Vector3& p) {
    const Vector4 c = m * Vector4(p, 1.0f);
    return Vector3(c) / c.w;
}

ShadowFit::Def Around(const Vector3& centre, Vector3 sun) {
    return {.centre = centre, .distance = 120.0f, .sunDirection = glm::normalize(sun)};
}

}  // namespace

TEST(ShadowFitTest, CoversTheShadowDistanceAroundTheVantagePointEveryWay) {
    const Vector3 eye(-45.0f, 7.7f, 45.0f);
    for (const Vector3 sun : {Vector3{0.4f, -0.8f, 0.3f}, Vector3{-0.9f, -0.15f, 0.2f},
                              Vector3{0.0f, -1.0f, 0.0f}, Vector3{0.2f, -0.3f, -0.9f}}) {
        const ShadowFit::Def def = Around(eye, sun);
        const ShadowFit::Result fit = ShadowFit::Fit(def);
        for (float yaw = 0.0f; yaw < 360.0f; yaw += 15.0f)
            for (float pitch : {-89.0f, -30.0f, 0.0f, 30.0f, 89.0f}) {
                const float y = yaw * math::kDeg2Rad, p = pitch * math::kDeg2Rad;
                const Vector3 dir(std::cos(p) * std::sin(y), std::sin(p),
                                  std::cos(p) * std::cos(y));
                const Vector3 c = Clip(fit.viewProjection, eye + dir * def.distance);
                EXPECT_LE(std::abs(c.x), 1.0f) << "yaw " << yaw << " pitch " << pitch;
                EXPECT_LE(std::abs(c.y), 1.0f) << "yaw " << yaw << " pitch " << pitch;
                EXPECT_LE(std::abs(c.z), 1.0f) << "yaw " << yaw << " pitch " << pitch;
            }
        // A hill well toward the sun still lands in the depth range (it casts).
        const Vector3 hill = fit.centre - def.sunDirection * (fit.radius + 200.0f);
        EXPECT_GE(Clip(fit.viewProjection, hill).z, -1.0f);
        EXPECT_NEAR(fit.texelSize, 2.0f * fit.radius / 2048.0f, 1e-5f);
        // No wider than it must be: texel density is what the shadows look like.
        EXPECT_LE(fit.radius, def.distance + 2.0f);
    }
}

TEST(ShadowFitTest, MovingTheCentreKeepsTheTexelGrid) {
    // A fixed point of the ground must sit at the same place inside its texel
    // wherever the fit is centred, or shadow edges crawl when it moves.
    const Vector3 sun(0.45f, -0.7f, 0.35f);
    const Vector3 ground(-20.0f, 0.0f, 60.0f);
    const ShadowFit::Result first = ShadowFit::Fit(Around({0, 8, 0}, sun));
    auto texelFraction = [](const ShadowFit::Result& fit, const Vector3& p) {
        const Vector3 c = Clip(fit.viewProjection, p);
        const Vector2 texel = (Vector2(c) * 0.5f + 0.5f) * 2048.0f;
        return texel - glm::floor(texel);
    };
    const Vector2 expected = texelFraction(first, ground);
    for (const Vector3 centre :
         {Vector3{0.03f, 8.0f, 0.0f}, Vector3{1.7f, 8.4f, -2.3f}, Vector3{-9.0f, 6.0f, 13.1f}}) {
        const ShadowFit::Result fit = ShadowFit::Fit(Around(centre, sun));
        EXPECT_FLOAT_EQ(fit.radius, first.radius);
        const Vector2 frac = texelFraction(fit, ground);
        // Within float rounding of the map's transform; a drifting grid moves by
        // up to a whole texel.
        for (int i = 0; i < 2; ++i) {
            const float d = std::abs(frac[i] - expected[i]);
            EXPECT_LT(std::min(d, 1.0f - d), 0.02f) << "centre x " << centre.x;
        }
    }
}

namespace {

class ShadowPlanTest : public enginetest::EngineTest {
protected:
    RenderSubsystem& render = eng.Get<RenderSubsystem>();
    MeshPtr box = MeshBuilder::Box({1, 1, 1});  // 12 triangles

    void SetUp() override {
        GameObject& cam = scene().Create("Camera");
        cam.SetTag("MainCamera");
        cam.AddComponent<Camera>();  // at the origin, looking along +z
        GameObject& sun = scene().Create("Sun");
        // Low from behind the camera: things behind it throw shadows forward.
        sun.transform().SetRotation(math::Euler(30.0f, 0.0f, 0.0f));
        sun.AddComponent<Light>().type = LightType::Directional;
    }
    MeshRenderer& Prop(const Vector3& at, MaterialPtr material, bool neverMoves = false) {
        World::BuildScope build(eng.world());
        GameObject& go = scene().Create("Prop");
        go.transform().SetPosition(at);
        MeshRenderer& r = go.AddComponent<MeshRenderer>();
        r.mesh = box;
        r.sharedMaterial = std::move(material);
        r.neverMoves = neverMoves;
        return r;
    }
    const FramePlan& Plan() {
        eng.Frame(1.0 / 60.0);
        return render.lastPlan();
    }
};

}  // namespace

TEST_F(ShadowPlanTest, CastersIncludeWhatIsBehindTheCameraButNotGlassOrGlow) {
    MaterialPtr ground = Material::Create();
    Prop({0, 0, 20}, ground);   // in view
    Prop({0, 2, -15}, ground);  // behind the camera, toward the sun
    auto glass = Material::Create();
    glass->transparent = true;
    Prop({1, 0, 20}, glass);
    Prop({-1, 0, 20}, Material::Create(Color::White(), false));  // unlit marker
    Prop({0, 0, 900}, ground);                                   // far beyond the shadows

    const FramePlan& plan = Plan();
    ASSERT_TRUE(plan.shadow.enabled);
    EXPECT_EQ(plan.shadow.mapSize, 2048);
    uint32_t casters = 0;
    for (uint32_t k = 0; k < plan.shadow.itemCount; ++k)
        casters += plan.items[plan.shadow.firstItem + k].instanceCount;
    EXPECT_EQ(casters, 2u);
    EXPECT_EQ(render.stats().shadowDrawCalls, 1);  // the two boxes, instanced
    EXPECT_EQ(render.stats().shadowTriangles, 24);
    // The camera still draws only what it sees: all but the box behind it.
    const CameraView& view = plan.cameras.at(0);
    uint32_t seen = 0;
    for (uint32_t k = 0; k < view.itemCount + view.transparentCount; ++k)
        seen += plan.items[view.firstItem + k].instanceCount;
    EXPECT_EQ(seen, 4u);
}

TEST_F(ShadowPlanTest, NoShadowsWhenTurnedOffOrTheSunIsDown) {
    Prop({0, 0, 20}, Material::Create());
    render.planner().SetShadowMapSize(0);
    EXPECT_FALSE(Plan().shadow.enabled);
    EXPECT_EQ(render.stats().shadowDrawCalls, 0);

    render.planner().SetShadowMapSize(1024);
    EXPECT_EQ(Plan().shadow.mapSize, 1024);
    for (Light* l : Light::allLights()) l->transform().SetRotation(math::Euler(-10.0f, 0.0f, 0.0f));
    EXPECT_FALSE(Plan().shadow.enabled);
}

TEST_F(ShadowPlanTest, FixedCastersAreDrawnAgainOnlyWhenTheirDepthChanges) {
    MaterialPtr ground = Material::Create();
    MeshRenderer& rock = Prop({0, 0, 20}, ground, true);
    Prop({0, 0, -30}, ground, true);  // behind: in the map all the same
    Prop({5, 0, 20}, ground);         // an animal: drawn every frame

    const FramePlan& first = Plan();
    ASSERT_TRUE(first.shadow.enabled);
    EXPECT_EQ(first.shadow.staticItemCount, 1u) << "the two fixed boxes, instanced";
    EXPECT_EQ(first.items[first.shadow.firstStaticItem].instanceCount, 2u);
    EXPECT_EQ(first.shadow.itemCount, 1u);
    EXPECT_EQ(render.stats().shadowDrawCalls, 2);
    EXPECT_EQ(render.stats().shadowTriangles, 36);
    const uint64_t version = first.shadow.staticVersion;
    const Matrix4 box = first.shadow.viewProjection;

    // Turning, zooming and swaying keep the map and its cache: only the moving
    // caster is drawn, while the fixed ones stay planned for a backend without a cache.
    Camera& cam = *Camera::main();
    cam.transform().SetRotation(math::Euler(5.0f, 140.0f, 0.0f));
    cam.fieldOfView = 6.0f;
    cam.transform().SetPosition({0.4f, 0.3f, -0.2f});
    const FramePlan& turned = Plan();
    EXPECT_EQ(turned.shadow.staticVersion, version);
    EXPECT_EQ(turned.shadow.viewProjection, box);
    EXPECT_EQ(turned.shadow.staticItemCount, 1u);
    EXPECT_EQ(render.stats().shadowDrawCalls, 1);
    EXPECT_EQ(render.stats().shadowTriangles, 12);

    // What the cache depends on: each change draws the fixed casters once more.
    struct Change {
        const char* what;
        std::function<void()> make;
    };
    const Change changes[] = {
        {"a fixed caster added",
         [&] {
             Prop({3, 0, 40}, ground, true);
         }},
        {"the sun turned",
         [&] {
             for (Light* l : Light::allLights())
                 l->transform().SetRotation(math::Euler(40.0f, 10.0f, 0.0f));
         }},
        {"the player left the vantage point",
         [&] {
             cam.transform().SetPosition({30, 0, 0});
         }},
        {"a smaller map", [&] { render.planner().SetShadowMapSize(1024); }},
        // Plain fields, set after the caster was enabled.
        {"a fixed caster's mesh replaced",
         [&] {
             rock.mesh = MeshBuilder::Box({2, 2, 2});
         }},
        {"a fixed caster's mesh edited",
         [&] {
             for (Vector3& p : rock.mesh->positions) p.y += 1.0f;
             rock.mesh->MarkModified();
         }},
        {"a fixed caster stopped casting", [&] { rock.castShadows = false; }},
        {"a fixed caster's material made see-through",
         [&] {
             rock.castShadows = true;
             auto glass = Material::Create();
             glass->transparent = true;
             rock.sharedMaterial = glass;
         }},
        {"a layer's cull distance shortened", [&] { cam.layerCullDistances[0] = 45.0f; }},
    };
    uint64_t last = version;
    for (const Change& change : changes) {
        change.make();
        const FramePlan& plan = Plan();
        EXPECT_NE(plan.shadow.staticVersion, last) << change.what;
        EXPECT_GT(render.stats().shadowDrawCalls, 1) << change.what;
        last = plan.shadow.staticVersion;
        EXPECT_EQ(Plan().shadow.staticVersion, last) << change.what << ", the frame after";
        EXPECT_EQ(render.stats().shadowDrawCalls, 1) << change.what << ", the frame after";
    }
}

// A camera that flies (one filming a bullet) sees the shadows where the map is: its
// view never re-places the map, so nothing is drawn into it again as it moves on.
TEST_F(ShadowPlanTest, AFlyingCameraLeavesTheMapWhereItIs) {
    Prop({0, 0, 20}, Material::Create(), true);
    const FramePlan& first = Plan();
    const uint64_t version = first.shadow.staticVersion;
    const Matrix4 box = first.shadow.viewProjection;

    Camera& cam = *Camera::main();
    cam.movesShadows = false;
    for (const Vector3& at : {Vector3{30, 2, 0}, Vector3{60, 2, 40}, Vector3{120, 5, 90}}) {
        cam.transform().SetPosition(at);
        const FramePlan& plan = Plan();
        EXPECT_EQ(plan.shadow.staticVersion, version) << at.x;
        EXPECT_EQ(plan.shadow.viewProjection, box) << at.x;
        EXPECT_EQ(render.stats().shadowDrawCalls, 0) << at.x;
    }
    cam.movesShadows = true;  // the player's eye again, far from the map: it follows
    EXPECT_NE(Plan().shadow.staticVersion, version);
}
