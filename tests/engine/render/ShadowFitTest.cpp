// The sun's shadow map: covers what the camera sees up to the shadow distance,
// keeps its size and texel grid while the view turns, and is planned with the
// casters that throw shadows into the view, including ones the camera cannot see.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSubsystem.h"
#include "engine/render/ShadowFit.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

Vector3 Clip(const Matrix4& m, const Vector3& p) {
    const Vector4 c = m * Vector4(p, 1.0f);
    return Vector3(c) / c.w;
}

ShadowFit::Def Looking(float yawDegrees, float fov, Vector3 sun) {
    const float yaw = yawDegrees * math::kDeg2Rad;
    return {.cameraPosition = {-45.0f, 7.7f, 45.0f},
            .cameraForward = {std::sin(yaw), -0.02f, std::cos(yaw)},
            .fieldOfView = fov,
            .aspect = 16.0f / 9.0f,
            .nearClip = 0.1f,
            .distance = 120.0f,
            .sunDirection = glm::normalize(sun),
            .mapSize = 2048};
}

}  // namespace

TEST(ShadowFitTest, CoversTheViewUpToTheShadowDistance) {
    struct Case {
        float fov;
        Vector3 sun;
    };
    for (const Case& c : {Case{60.0f, {0.4f, -0.8f, 0.3f}}, Case{6.0f, {-0.9f, -0.15f, 0.2f}},
                          Case{60.0f, {0.0f, -1.0f, 0.0f}}, Case{35.0f, {0.2f, -0.3f, -0.9f}}}) {
        const ShadowFit::Def def = Looking(30.0f, c.fov, c.sun);
        const ShadowFit::Result fit = ShadowFit::Fit(def);
        const Vector3 f = glm::normalize(def.cameraForward);
        const Vector3 right = glm::normalize(glm::cross(math::kUp, f));
        const Vector3 up = glm::cross(f, right);
        const float ty = std::tan(c.fov * 0.5f * math::kDeg2Rad), tx = ty * def.aspect;
        for (float d : {def.nearClip, def.distance})
            for (float sx : {-1.0f, 1.0f})
                for (float sy : {-1.0f, 1.0f}) {
                    const Vector3 corner =
                        def.cameraPosition + d * (f + right * (sx * tx) + up * (sy * ty));
                    const Vector3 p = Clip(fit.viewProjection, corner);
                    EXPECT_LE(std::abs(p.x), 1.0f) << "fov " << c.fov;
                    EXPECT_LE(std::abs(p.y), 1.0f) << "fov " << c.fov;
                    EXPECT_LE(std::abs(p.z), 1.0f) << "fov " << c.fov;
                }
        // A hill well toward the sun still lands in the depth range (it casts).
        const Vector3 hill = fit.centre - def.sunDirection * (fit.radius + 200.0f);
        EXPECT_GE(Clip(fit.viewProjection, hill).z, -1.0f);
        EXPECT_NEAR(fit.texelSize, 2.0f * fit.radius / 2048.0f, 1e-5f);
    }
    // A scope's narrow view needs a far smaller map than the open view: finer texels.
    EXPECT_LT(ShadowFit::Fit(Looking(0, 6, {0.3f, -0.8f, 0.2f})).radius,
              0.6f * ShadowFit::Fit(Looking(0, 60, {0.3f, -0.8f, 0.2f})).radius);
}

TEST(ShadowFitTest, PanningKeepsSizeAndTexelGrid) {
    // A fixed point of the ground must sit at the same place inside its texel
    // whatever way the camera looks, or shadow edges crawl as the scope pans.
    const Vector3 sun(0.45f, -0.7f, 0.35f);
    const Vector3 ground(-20.0f, 0.0f, 60.0f);
    const ShadowFit::Result first = ShadowFit::Fit(Looking(0.0f, 60.0f, sun));
    auto texelFraction = [](const ShadowFit::Result& fit, const Vector3& p) {
        const Vector3 c = Clip(fit.viewProjection, p);
        const Vector2 texel = (Vector2(c) * 0.5f + 0.5f) * 2048.0f;
        return texel - glm::floor(texel);
    };
    const Vector2 expected = texelFraction(first, ground);
    for (float yaw = 3.0f; yaw < 360.0f; yaw += 7.3f) {
        const ShadowFit::Result fit = ShadowFit::Fit(Looking(yaw, 60.0f, sun));
        EXPECT_FLOAT_EQ(fit.radius, first.radius) << "yaw " << yaw;
        const Vector2 frac = texelFraction(fit, ground);
        // Within float rounding of the map's transform; a drifting grid moves by
        // up to a whole texel.
        for (int i = 0; i < 2; ++i) {
            const float d = std::abs(frac[i] - expected[i]);
            EXPECT_LT(std::min(d, 1.0f - d), 0.02f) << "yaw " << yaw;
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
    MeshRenderer& Prop(const Vector3& at, MaterialPtr material) {
        World::BuildScope build(eng.world());
        GameObject& go = scene().Create("Prop");
        go.transform().SetPosition(at);
        MeshRenderer& r = go.AddComponent<MeshRenderer>();
        r.mesh = box;
        r.sharedMaterial = std::move(material);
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
