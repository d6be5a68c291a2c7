// The headless renderer plans frames like the window does: culling by frustum,
// mask and layer distance, static batches, instancing, lights and overlays.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/core/Screen.h"
#include "engine/render/RenderSubsystem.h"
#include "engine/render/components/Camera.h"
#include "engine/render/components/Light.h"
#include "engine/render/components/LineRenderer.h"
#include "engine/render/components/MeshRenderer.h"
#include "engine/render/tools/MeshBuilder.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

// Draws one rectangle into the overlay on every GUI pass.
class GuiBox : public Component {
public:
    // The overlay is looked up through Engine::Current() on each pass, so the box lands in
    // whichever engine is running the frame. LinesAndOverlayAreCounted relies on it coming out as
    // six vertices, two triangles and one overlay draw.
    void OnGUI() override {
        Engine::Current().Get<RenderSubsystem>().overlay().AddRect({10, 10, 100, 20},
                                                                   Color::Black());
    }
};

// Tests build a scene with MakeCamera and MakeProp, run a frame with Draw, then read the counters
// it returns or the plan behind them. Props share box and grey unless told otherwise, so they can
// be grouped into one draw; a test that wants a separate draw passes its own material.
class NullRendererTest : public enginetest::EngineTest {
protected:
    RenderSubsystem& render = eng.Get<RenderSubsystem>();
    MeshPtr box = MeshBuilder::Box({1, 1, 1});  // 12 triangles
    MaterialPtr grey = Material::Create(Color::Gray());

    // Only the tag and depth are set here. The camera stays at the origin looking along +z, and
    // its clear flags stay at Sky, so tests that count draws exactly change them first.
    Camera& MakeCamera(float depth = 0.0f) {
        GameObject& go = scene().Create("Camera");
        go.SetTag("MainCamera");
        Camera& c = go.AddComponent<Camera>();
        c.depth = depth;
        return c;
    }
    // A null material or mesh falls back to the shared grey or box. The build scope stays open
    // until the function returns, so mesh, material and isStatic are filled in before it closes.
    MeshRenderer& MakeProp(const Vector3& at, int layer = 0, bool isStatic = false,
                           MaterialPtr material = nullptr, MeshPtr mesh = nullptr) {
        World::BuildScope build(eng.world());
        GameObject& go = scene().Create("Prop");
        go.SetLayer(layer);
        go.transform().SetPosition(at);
        MeshRenderer& r = go.AddComponent<MeshRenderer>();
        r.mesh = mesh ? mesh : box;
        r.sharedMaterial = material ? material : grey;
        r.isStatic = isStatic;
        return r;
    }
    // Returns a reference, not a copy. Check the values before drawing again, or copy them as
    // StaticBatchesFollowEnableAndOwnMaterials does.
    const FrameStats& Draw() {
        eng.Frame(1.0 / 60.0);
        return render.stats();
    }
};

}  // namespace

TEST_F(NullRendererTest, CullsByFrustumMaskAndLayerDistance) {
    Camera& cam = MakeCamera();
    cam.clearFlags = CameraClearFlags::SolidColor;  // no sky draw, to count meshes only
    // Clears bit 5 and leaves the others set, so layer 5 is the one layer this camera skips.
    cam.cullingMask = ~(1u << 5);
    cam.layerCullDistances[6] = 20.0f;
    MakeProp({0, 0, 10});     // visible
    MakeProp({0, 0, -10});    // behind the camera
    MakeProp({0, 0, 12}, 5);  // masked out
    MakeProp({0, 0, 30}, 6);  // beyond its layer's distance
    MakeProp({0, 0, 15}, 6);  // within it
    MakeProp({0, 0, 2000});   // beyond the far plane
    // In view but disabled, so it counts as neither visible nor culled: the other six props split
    // into 2 and 4. Its own material keeps it out of the shared instanced draw, so enabling it
    // later must add exactly one draw.
    MeshRenderer& off = MakeProp({1, 0, 10}, 0, false, Material::Create());
    off.SetEnabled(false);

    const FrameStats& s = Draw();
    EXPECT_EQ(s.cameras, 1);
    EXPECT_EQ(s.visibleRenderers, 2);
    EXPECT_EQ(s.culledRenderers, 4);
    // Both visible props share mesh and material: one instanced draw.
    EXPECT_EQ(s.drawCalls, 1);
    EXPECT_EQ(s.instancedDraws, 1);
    // Instancing saves draw calls, not triangles: 2 boxes of 12.
    EXPECT_EQ(s.triangles, 24);

    off.SetEnabled(true);
    EXPECT_EQ(Draw().drawCalls, 2);
    // The component itself is still enabled; deactivating its object is enough to drop the draw.
    off.gameObject().SetActive(false);
    EXPECT_EQ(Draw().drawCalls, 1);
}

// Each draw carries how near its nearest member comes: the window renderer draws
// what lies wholly beyond the shadows without the shadow map's tap.
TEST_F(NullRendererTest, DrawsKnowTheirNearestDistance) {
    Camera& cam = MakeCamera();
    cam.clearFlags = CameraClearFlags::SolidColor;
    MakeProp({0, 0, 40});                               // one instanced draw with
    // Boxes reach 0.5 m from their centre, so the pair starts at 39.5 and 5.5 m, and the draw must
    // carry the smaller.
    MakeProp({0, 0, 6});                                // its nearest at 5.5 m
    MakeProp({0, 0, 80}, 0, true, Material::Create());  // a static batch
    auto glass = Material::Create();
    glass->transparent = true;
    MakeProp({0, 0, 20}, 0, false, glass);
    Draw();
    const FramePlan& plan = render.lastPlan();
    ASSERT_EQ(plan.cameras.size(), 1u);
    // All items sit in one array in the plan; a view picks out its opaque and transparent draws as
    // separate index ranges.
    const CameraView& view = plan.cameras[0];
    std::vector<float> opaque;
    for (uint32_t k = view.firstItem; k < view.firstItem + view.itemCount; ++k)
        opaque.push_back(plan.items[k].nearest);
    ASSERT_EQ(opaque.size(), 2u);
    // Sorted because the test does not fix the order in which the planner emits opaque draws.
    std::sort(opaque.begin(), opaque.end());
    EXPECT_NEAR(opaque[0], 5.5f, 1e-3f);
    EXPECT_NEAR(opaque[1], 79.5f, 1e-3f);
    ASSERT_EQ(view.transparentCount, 1u);
    EXPECT_NEAR(plan.items[view.firstTransparent].nearest, 19.5f, 1e-3f);
}

TEST_F(NullRendererTest, HuntingSceneFitsTheDrawBudget) {
    MakeCamera();
    // Terrain, 300 static props of three kinds over 400 m, 9 animals of 12 parts.
    HeightfieldDef def;
    def.samplesX = def.samplesZ = 129;
    // 129 samples a side make 128 cells, so 3.125 m per cell spans 400 m.
    def.cellSize = 400.0f / 128.0f;
    def.heights.assign(129 * 129, 0.0f);
    MakeProp({-200, -2, -50}, 0, true, Material::Create(Color::Green()),
             MeshBuilder::Heightfield(def));
    MaterialPtr kinds[3] = {Material::Create(), Material::Create(), Material::Create()};
    MeshPtr tree = MeshBuilder::Cone(1, 4), rock = MeshBuilder::Sphere(1, 8, 6);
    // Twenty columns by fifteen rows, 20 m apart. For example i = 45 stands at x = -100, z = 40
    // with kinds[0] and the tree mesh. Mesh and material repeat every six props, giving six pairs
    // of 50.
    for (int i = 0; i < 300; ++i)
        MakeProp(
            {static_cast<float>(i % 20) * 20.0f - 200.0f, 0, static_cast<float>(i / 20) * 20.0f}, 0,
            true, kinds[i % 3], i % 2 ? tree : rock);
    MaterialPtr hide = Material::Create(Color::Hex(0x8A6A50));
    MeshPtr parts[3] = {MeshBuilder::Box({1, 1, 2}), MeshBuilder::Sphere(0.4f, 10, 6),
                        MeshBuilder::Cylinder(0.1f, 0.8f, 8)};
    // 108 parts share one material and three meshes, so they can collapse into three instanced
    // draws of up to 36 parts.
    for (int a = 0; a < 9; ++a)
        for (int p = 0; p < 12; ++p)
            MakeProp(
                {static_cast<float>(a) * 8.0f - 32.0f, 1, 30.0f + static_cast<float>(p) * 0.1f}, 0,
                false, hide, parts[p % 3]);

    // The scene holds 409 renderers. The checks are bounds rather than exact counts, so batches
    // may be cut differently as long as the total stays within budget.
    const FrameStats& s = Draw();
    EXPECT_LE(s.drawCalls, 150);
    EXPECT_GT(s.staticBatches, 0);
    EXPECT_GE(s.visibleRenderers, 100);
    // The animals' repeated parts are instanced, not drawn one by one.
    EXPECT_GE(s.instancedDraws, 3);
}

TEST_F(NullRendererTest, StaticBatchesFollowEnableAndOwnMaterials) {
    Camera& cam = MakeCamera();
    cam.clearFlags = CameraClearFlags::Nothing;
    std::vector<MeshRenderer*> props;
    for (int i = 0; i < 50; ++i)
        props.push_back(&MakeProp({static_cast<float>(i % 10), 0, 20}, 0, true));
    // Copied by value, since s is assigned again after each change below.
    FrameStats s = Draw();
    EXPECT_EQ(s.drawCalls, 1);
    EXPECT_EQ(s.staticBatches, 1);
    // The props stand on only ten spots, five to a spot, yet hidden overlap is not removed: all 50
    // count.
    EXPECT_EQ(s.triangles, 50 * 12);

    props[0]->SetEnabled(false);
    s = Draw();
    EXPECT_EQ(s.triangles, 49 * 12) << "a disabled static prop leaves its batch";

    // A per-object colour gives the prop its own material and its own draw.
    props[1]->material().color = Color::Red();
    s = Draw();
    // 48 props stay in the batch and props[1] is drawn alone, so the triangles still add up to 49
    // boxes.
    EXPECT_EQ(s.drawCalls, 2);
    EXPECT_EQ(s.triangles, 49 * 12);
    EXPECT_EQ(props[2]->sharedMaterial->color, Color::Gray()) << "the shared material is untouched";
}

TEST_F(NullRendererTest, CamerasDrawByDepthWithTheirOwnLights) {
    // The camera that must draw last is created first, so creation order cannot pass for depth
    // order.
    Camera& late = MakeCamera(5.0f);
    Camera& early = MakeCamera(-1.0f);
    late.clearFlags = CameraClearFlags::DepthOnly;
    early.transform().SetPosition({100, 0, 0});
    {
        World::BuildScope build(eng.world());
        GameObject& sun = scene().Create("Sun");
        sun.transform().SetEulerAngles({50, 0, 0});
        // The type is left at its default, which must be directional for the plan to report a sun.
        sun.AddComponent<Light>().intensity = 1.2f;
        for (int i = 0; i < 6; ++i) {
            GameObject& go = scene().Create("Lamp");
            go.transform().SetPosition({static_cast<float>(i) * 20.0f, 0, 0});
            Light& l = go.AddComponent<Light>();
            l.type = i % 2 ? LightType::Spot : LightType::Point;
            // Lamps stand 20 m apart but reach only 5 m. Each camera is still expected to get
            // four, so a lamp need not reach the camera to be kept.
            l.range = 5.0f;
        }
    }
    Draw();
    const FramePlan& plan = render.lastPlan();
    ASSERT_EQ(plan.cameras.size(), 2u);
    EXPECT_EQ(plan.cameras[0].position.x, 100.0f) << "lower depth draws first";
    EXPECT_EQ(plan.cameras[0].clearFlags, CameraClearFlags::Sky);
    EXPECT_TRUE(plan.hasSun);
    // The planned colour already includes the intensity: a red of 1 times 1.2.
    EXPECT_NEAR(plan.sunColor.r, 1.2f, 1e-6f);
    EXPECT_LT(plan.sunDirection.y, 0.0f) << "pitched down 50 degrees, the sun shines down";
    // Each camera keeps the nearest four lamps.
    ASSERT_EQ(plan.cameras[0].lightCount, 4u);
    // From x = 100 the nearest lamps are those at 100, 80, 60 and 40. A smallest distance of 0
    // proves the one at the camera was kept.
    float nearest = 1e9f;
    for (uint32_t i = 0; i < 4; ++i)
        nearest = std::min(
            nearest, std::abs(plan.lights[plan.cameras[0].firstLight + i].position.x - 100.0f));
    EXPECT_EQ(nearest, 0.0f);
    // The second camera stands at the origin and has its own range in the shared light array,
    // starting with the lamp beside it.
    EXPECT_EQ(plan.lights[plan.cameras[1].firstLight].position.x, 0.0f);
}

TEST_F(NullRendererTest, LinesAndOverlayAreCounted) {
    Camera& cam = MakeCamera();
    cam.clearFlags = CameraClearFlags::Nothing;
    GameObject& go = scene().Create("Tracer");
    LineRenderer& line = go.AddComponent<LineRenderer>();
    // The line runs straight away from the eye, the awkward case for a ribbon facing the camera:
    // line and view direction are parallel, so their cross product gives no sideways direction.
    // The width must hold even so.
    line.SetPosition(0, {0, 0, 5});
    line.SetPosition(1, {0, 0, 50});
    line.width = 0.2f;
    eng.Frame(1.0 / 60.0);
    EXPECT_EQ(render.stats().drawCalls, 1);
    ASSERT_EQ(render.lastPlan().lineVertices.size(), 6u);
    // The ribbon is as wide as asked, across the view.
    const Vector3 w =
        render.lastPlan().lineVertices[1].position - render.lastPlan().lineVertices[0].position;
    EXPECT_NEAR(glm::length(w), 0.2f, 1e-5f);

    // With the line off, the rectangle is all that is left to count, which shows that overlay
    // draws are included in drawCalls and triangles too.
    line.SetEnabled(false);
    go.AddComponent<GuiBox>();
    eng.Frame(1.0 / 60.0);
    EXPECT_EQ(render.stats().overlayDrawCalls, 1);
    EXPECT_EQ(render.stats().drawCalls, 1);
    EXPECT_EQ(render.stats().triangles, 2);
    EXPECT_EQ(render.overlay().vertices().size(), 6u) << "kept until the next frame begins";
}

TEST_F(NullRendererTest, SettingsBelongToTheActiveScene) {
    RenderSettings::Active().fog = true;
    EXPECT_TRUE(render.SettingsFor(eng.scenes().activeSceneIndex()).fog);
    // The flag was set for the active scene only, so another index must still read the default.
    EXPECT_FALSE(render.SettingsFor(7).fog);
    EXPECT_FALSE(render.SaveScreenshot("/tmp/never.png").ok()) << "headless has no pixels";
}

TEST_F(NullRendererTest, ShadowPassSkipsNonCastersAndDrawsCoarserDetail) {
    Camera& cam = MakeCamera();
    cam.clearFlags = CameraClearFlags::Sky;
    {
        World::BuildScope build(eng.world());
        GameObject& sun = scene().Create("Sun");
        // Pitched 50 degrees down, so the sun is above the horizon and the shadow pass runs.
        sun.transform().SetRotation(math::Euler(50.0f, 30.0f, 0.0f));
        Light& light = sun.AddComponent<Light>();
        light.type = LightType::Directional;
    }
    // A caster whose stand-in takes over at 40 m in the view: at 30 m the view
    // draws it whole, the shadow map (which wants half the detail) the stand-in.
    MeshPtr near = MeshBuilder::Sphere(1, 16, 12);
    MeshPtr coarse = MeshBuilder::Sphere(1, 6, 4);
    // Half the detail amounts to switching at 20 m instead of 40, and the prop at 30 m lies
    // between the two.
    near->lods.push_back({coarse, 40.0f});
    MakeProp({0, 0, 30}, 0, false, nullptr, near);
    // A box rather than a sphere, so the view needs two items even though both props use grey.
    MeshRenderer& grass = MakeProp({2, 0, 20});
    grass.castShadows = false;

    const FrameStats& s = Draw();
    const FramePlan& plan = render.lastPlan();
    ASSERT_TRUE(plan.shadow.enabled);
    EXPECT_EQ(plan.cameras.at(0).itemCount, 2u) << "both are seen";
    ASSERT_EQ(plan.shadow.itemCount, 1u) << "only the caster is in the shadow map";
    EXPECT_EQ(plan.items[plan.shadow.firstItem].mesh, coarse);
    EXPECT_EQ(s.shadowTriangles, static_cast<int64_t>(coarse->triangleCount()));
}
