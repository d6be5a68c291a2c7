// Render planning cost on a hunting-sized scene (terrain, 300 props, 9 animals of
// 12 parts) with the null backend; counters report the draws the window would make.
// Window figures (fps, start-up, memory) come from `ridgeline --report` under Xvfb.
#include <benchmark/benchmark.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/RenderSubsystem.h"
#include "engine/render/components/Camera.h"
#include "engine/render/components/Light.h"
#include "engine/render/components/MeshRenderer.h"
#include "engine/render/tools/MeshBuilder.h"

namespace {

using namespace engine;

// Fills the active scene with 1 terrain, 300 static props and 9 x 12 moving parts, 409 mesh
// renderers in all. Both benchmarks call it once, outside their timed loops.
void BuildHuntingScene(Engine& eng) {
    World::BuildScope build(eng.world());
    Scene& scene = eng.scenes().activeScene();
    // Returns the new object so that the animals' parts can be parented to their root.
    auto add = [&](const Vector3& at, MeshPtr mesh, MaterialPtr mat, bool isStatic) {
        GameObject& go = scene.Create("Object");
        go.transform().SetPosition(at);
        MeshRenderer& r = go.AddComponent<MeshRenderer>();
        r.mesh = std::move(mesh);
        r.sharedMaterial = std::move(mat);
        r.isStatic = isStatic;
        return &go;
    };
    GameObject& cam = scene.Create("Camera");
    cam.SetTag("MainCamera");
    cam.transform().SetPosition({0, 10, -150});
    cam.AddComponent<Camera>();
    scene.Create("Sun").AddComponent<Light>();

    // 129 samples a side make 128 cells of 3 units, 384 across, hence the -192 offset that centres
    // the terrain. The heights need one entry per sample, so all three 129s must change together.
    HeightfieldDef field;
    field.samplesX = field.samplesZ = 129;
    field.cellSize = 3.0f;
    field.heights.assign(129 * 129, 0.0f);
    add({-192, 0, -192}, MeshBuilder::Heightfield(field), Material::Create(), true);
    MaterialPtr props[3] = {Material::Create(), Material::Create(), Material::Create()};
    MeshPtr meshes[3] = {MeshBuilder::Cone(1, 4), MeshBuilder::Sphere(1, 8, 6),
                         MeshBuilder::Cylinder(0.3f, 3)};
    // A grid of 20 columns and 15 rows, 18 units apart: i = 47 is column 7, row 2, at x = -54, z =
    // -64. Mesh and material share the index i % 3, so there are just three pairings, of 100 props
    // each.
    for (int i = 0; i < 300; ++i)
        add({static_cast<float>(i % 20) * 18 - 180, 0, static_cast<float>(i / 20) * 18 - 100},
            meshes[i % 3], props[i % 3], true);
    MaterialPtr hide = Material::Create(Color::Hex(0x8A6A50));
    MeshPtr parts[4] = {MeshBuilder::Box({1, 1, 2}), MeshBuilder::Sphere(0.4f, 10, 6),
                        MeshBuilder::Cylinder(0.1f, 0.8f, 8), MeshBuilder::Box({0.2f, 0.2f, 0.4f})};
    for (int a = 0; a < 9; ++a) {
        GameObject* root = add({static_cast<float>(a) * 10 - 40, 1, 0}, parts[0], hide, false);
        // The root is the first of the 12 parts, so this adds 11, cycling through the four shared
        // meshes.
        for (int p = 1; p < 12; ++p) {
            GameObject* part = add({0, 0, 0}, parts[p % 4], hide, false);
            part->transform().SetParent(&root->transform(), false);
            // Set after parenting, so the offset is relative to the root and replaces the origin
            // given to add.
            part->transform().SetLocalPosition({0.1f * static_cast<float>(p), 0.2f, 0.3f});
        }
    }
}

void BM_PlanHuntingScene(benchmark::State& state) {
    Engine eng;
    RenderSubsystem& render = eng.Get<RenderSubsystem>();
    BuildHuntingScene(eng);
    eng.Frame(1.0 / 60.0);  // static batches are built once, here
    // Headless frames are planned when asked: ask every frame, as a window would draw.
    for (auto _ : state) {
        eng.Frame(1.0 / 60.0);
        benchmark::DoNotOptimize(render.lastPlan());
    }
    // Read after the loop, so these describe the last frame planned, not a sum over iterations.
    state.counters["drawCalls"] = render.stats().drawCalls;
    state.counters["triangles"] = static_cast<double>(render.stats().triangles);
    state.counters["staticBatches"] = render.stats().staticBatches;
}
BENCHMARK(BM_PlanHuntingScene)->Unit(benchmark::kMicrosecond);

// Times the toggle and the whole frame that follows, planning included, not the batching alone.
void BM_BuildStaticBatches(benchmark::State& state) {
    Engine eng;
    RenderSubsystem& render = eng.Get<RenderSubsystem>();
    BuildHuntingScene(eng);
    // The toggle below needs a static renderer at the front; the terrain is added first and the
    // moving animals last.
    std::vector<MeshRenderer*> all(MeshRenderer::allRenderers().begin(),
                                   MeshRenderer::allRenderers().end());
    for (auto _ : state) {
        // Toggling one static prop invalidates the batches.
        all.front()->SetEnabled(false);
        all.front()->SetEnabled(true);
        eng.Frame(1.0 / 60.0);
        benchmark::DoNotOptimize(render.lastPlan());
    }
}
BENCHMARK(BM_BuildStaticBatches)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
