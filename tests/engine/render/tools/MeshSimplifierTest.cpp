// Far detail: simplified copies of flat-shaded props keep their shape and
// attributes, and the planner draws them only where they are far enough away,
// as seen through the view's zoom.
#include "engine/render/tools/MeshSimplifier.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/render/RenderSubsystem.h"
#include "engine/render/components/Camera.h"
#include "engine/render/components/MeshRenderer.h"
#include "engine/render/tools/MeshBuilder.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

// A grove's worth of faceted shapes merged into one mesh, as the scenery does.
MeshPtr Grove() {
    // Twelve sphere and box pairs stand in 4 columns (i % 4) and 3 rows (i / 4), 3 units apart: i
    // = 7 goes to x = 9, z = 3. One builder collects them, so the result is a single mesh.
    MeshBuilder b;
    for (int i = 0; i < 12; ++i) {
        ShapeOptions o;
        o.transform =
            math::TRS({static_cast<float>(i % 4) * 3.0f, 0.0f, static_cast<float>(i / 4) * 3.0f},
                      math::kIdentity, Vector3(1.0f));
        o.color = Color::Green();
        b.AddSphere(1.0f, 16, 12, o).AddChamferedBox({0.3f, 2.0f, 0.3f}, 0.05f, o);
    }
    return b.Build("Grove");
}

}  // namespace

TEST(MeshSimplifierTest, KeepsShapeAndAttributesWithFewerTriangles) {
    const MeshPtr mesh = Grove();
    const MeshPtr lod = MeshSimplifier::Simplify(*mesh, 0.3f, 0.06f);
    ASSERT_TRUE(lod);
    EXPECT_TRUE(lod->IsValid());
    // The bound of half is looser than the 0.3 passed in, because collapsing may stop early when
    // the shape would suffer.
    EXPECT_LE(lod->triangleCount(), mesh->triangleCount() / 2);
    EXPECT_GT(lod->triangleCount(), 0u);
    EXPECT_LT(lod->vertexCount(), mesh->vertexCount()) << "unused vertices dropped";
    // Colours and normals run parallel to the vertices. When unused vertices are dropped, these
    // arrays have to shrink by the same entries, or attributes would land on the wrong vertex.
    EXPECT_EQ(lod->colors.size(), lod->vertexCount());
    EXPECT_EQ(lod->normals.size(), lod->vertexCount());
    const Bounds& a = mesh->bounds();
    const Bounds& b = lod->bounds();
    EXPECT_LT(glm::length(a.center - b.center), 0.5f);
    EXPECT_LT(glm::length(a.extents - b.extents), 0.7f);

    // Too small to simplify: no stand-in, the original stays.
    EXPECT_FALSE(MeshSimplifier::Simplify(*MeshBuilder::Box({1, 1, 1}), 0.3f));
    // AddLods writes into the mesh it is given, so the box is copied into a local one. A level
    // that yields no mesh adds no entry at all, rather than an entry with a null mesh.
    Mesh box = *MeshBuilder::Box({1, 1, 1});
    MeshSimplifier::AddLods(box, {{0.3f, 100.0f, 0.02f}});
    EXPECT_TRUE(box.lods.empty());
}

TEST(MeshSimplifierTest, TiledSurfaceKeepsItsRimSoNeighbouringTilesMeet) {
    HeightfieldDef def;
    // 21 samples make 20 cells of 4 units, so the tile is 80 units wide, which is the span used
    // below.
    def.samplesX = def.samplesZ = 21;
    def.cellSize = 4.0f;
    for (int z = 0; z < 21; ++z)
        for (int x = 0; x < 21; ++x)
            def.heights.push_back(3.0f * std::sin(0.3f * static_cast<float>(x)) +
                                  2.0f * std::cos(0.2f * static_cast<float>(z)));
    const MeshPtr tile = MeshBuilder::Heightfield(def);
    const MeshPtr lod =
        MeshSimplifier::Simplify(*tile, 0.25f, 0.05f, MeshSimplifier::Surface::Tiled);
    ASSERT_TRUE(lod);
    EXPECT_TRUE(lod->IsValid());
    EXPECT_LE(lod->triangleCount(), tile->triangleCount() / 2);
    // Every sample on the rim is still a vertex, so the edge runs through the
    // same points as the neighbour's at any detail.
    const float span = 80.0f;
    int rim = 0;
    for (const Vector3& p : tile->positions) {
        // Skips the interior. Multiples of 4 are exact in float, so plain comparisons with 0 and
        // 80 are enough to find the rim.
        if (p.x > 0.0f && p.x < span && p.z > 0.0f && p.z < span) continue;
        ++rim;
        // Simplifying renumbers vertices, so a rim point is looked up by position, height
        // included, and not by index.
        EXPECT_TRUE(std::any_of(lod->positions.begin(), lod->positions.end(),
                                [&](const Vector3& q) { return glm::length(q - p) < 1e-4f; }))
            << "rim sample at " << p.x << ", " << p.z << " was collapsed";
    }
    // 21 * 21 samples less 19 * 19 interior ones leave 441 - 361 = 80. The count also proves that
    // the loop above really checked the rim.
    EXPECT_EQ(rim, 80);
}

namespace {
class FarDetailTest : public enginetest::EngineTest {};
}  // namespace

TEST_F(FarDetailTest, FarRenderersDrawTheirStandInUnlessTheViewIsZoomed) {
    RenderSubsystem& render = eng.Get<RenderSubsystem>();
    GameObject& eye = scene().Create("Camera");
    Camera& cam = eye.AddComponent<Camera>();
    cam.clearFlags = CameraClearFlags::SolidColor;
    const MeshPtr grove = Grove();
    // The second number of each level is the distance it starts from. At the normal 60 degree
    // view, 20 m is short of both, 100 m is past the first only and 300 m is past both.
    MeshSimplifier::AddLods(*grove, {{0.5f, 60.0f, 0.06f}, {0.2f, 150.0f, 0.15f}});
    ASSERT_EQ(grove->lods.size(), 2u);
    MeshRenderer* r = nullptr;
    {
        World::BuildScope build(eng.world());
        GameObject& go = scene().Create("Grove");
        r = &go.AddComponent<MeshRenderer>();
        r->mesh = grove;
        r->sharedMaterial = Material::Create();
    }
    struct Case {
        float z, fov;
        const Mesh* expected;
    };
    for (const Case& c :
         {Case{20.0f, 60.0f, grove.get()}, Case{100.0f, 60.0f, grove->lods[0].mesh.get()},
          Case{300.0f, 60.0f, grove->lods[1].mesh.get()},
          // Through a 6 degree scope 300 m looks like 30 m.
          Case{300.0f, 6.0f, grove.get()}}) {
        // The shapes' centres run from x = 0 to 9, so -4.5 centres the grove on x = 0.
        r->transform().SetPosition({-4.5f, 0.0f, c.z});
        cam.fieldOfView = c.fov;
        eng.Frame(1.0 / 60.0);
        const FramePlan& plan = render.lastPlan();
        // This must hold before the plan is indexed: the item list is shared by the cameras, and
        // firstItem only means something if the camera has an item.
        ASSERT_EQ(plan.cameras.at(0).itemCount, 1u) << c.z;
        EXPECT_EQ(plan.items[plan.cameras[0].firstItem].mesh.get(), c.expected)
            << "at " << c.z << " m, " << c.fov << " degrees";
        // The grove is the only thing drawn, so the frame's total must equal the chosen mesh's own
        // count.
        EXPECT_EQ(render.stats().triangles, static_cast<int64_t>(c.expected->triangleCount()));
    }
}

// A headless run makes the stand-ins only when a frame is planned: until then the
// mesh has none, and then it draws exactly what stand-ins made at once draw.
TEST_F(FarDetailTest, StandInsMadeOnFirstUseDrawAsOnesMadeAtOnce) {
    RenderSubsystem& render = eng.Get<RenderSubsystem>();
    GameObject& eye = scene().Create("Camera");
    eye.AddComponent<Camera>().clearFlags = CameraClearFlags::SolidColor;
    const MeshPtr atOnce = Grove();
    const MeshPtr later = Grove();
    // Two spans of length one over this array hand each mesh to its own AddLods call.
    Mesh* meshes[] = {atOnce.get(), later.get()};
    MeshSimplifier::AddLods(std::span(meshes, 1), {{0.5f, 60.0f, 0.06f}, {0.2f, 150.0f, 0.15f}});
    MeshSimplifier::AddLods(std::span(meshes + 1, 1), {{0.5f, 60.0f, 0.06f}, {0.2f, 150.0f, 0.15f}},
                            MeshSimplifier::Surface::Faceted, MeshSimplifier::Timing::OnFirstUse);
    ASSERT_EQ(atOnce->lods.size(), 2u);
    EXPECT_TRUE(later->lods.empty()) << "nothing is simplified before a frame needs it";
    MeshRenderer* r = nullptr;
    {
        World::BuildScope build(eng.world());
        r = &scene().Create("Grove").AddComponent<MeshRenderer>();
        r->sharedMaterial = Material::Create();
    }
    // 300 is past both distances, so the coarsest level is the one to draw.
    r->transform().SetPosition({-4.5f, 0.0f, 300.0f});
    int64_t triangles[2] = {};
    for (int i = 0; i < 2; ++i) {
        r->mesh = i == 0 ? atOnce : later;
        eng.Frame(1.0 / 60.0);
        triangles[i] = render.stats().triangles;
    }
    ASSERT_EQ(later->lods.size(), 2u);
    EXPECT_FALSE(later->makeLods) << "made once";
    EXPECT_EQ(triangles[1], triangles[0]);
    EXPECT_EQ(triangles[1], static_cast<int64_t>(later->lods[1].mesh->triangleCount()));
}
