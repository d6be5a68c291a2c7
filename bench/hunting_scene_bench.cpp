// The hunting scene's build: the whole scene made by its builder headless, with the
// sounds and animal templates already made (they are made once per run), and the
// first build including them. Also the mesh memory the scene holds.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <set>

#include "content/Scenes.h"
#include "content/animals/AnimalTemplates.h"
#include "content/level/SoundLibrary.h"
#include "engine/core/Engine.h"
#include "engine/render/components/MeshRenderer.h"
#include "game/core/GameData.h"
#include "game/menu/MainMenu.h"
#include "tests/support/TempDir.h"

namespace {

std::filesystem::path DataDir() {
    // Removed when the program ends.
    static const testsupport::TempDir dir("hunting-bench");
    return dir.path();
}

double LoadHunting(engine::Engine& eng) {
    eng.platform().SetDataFolder(DataDir());
    // The ad timer's connectivity check echoes to this host: runs stay on the machine.
    eng.config().Set("ads.pingHost", "127.0.0.1");
    content::RegisterScenes(eng.scenes());
    const auto t0 = std::chrono::steady_clock::now();
    eng.scenes().LoadScene(content::SceneIndex::Hunting);
    eng.scenes().ProcessPendingLoads();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

// Bytes of the distinct meshes the scene's renderers draw (CPU copies).
size_t MeshBytes() {
    std::set<const engine::Mesh*> seen;
    size_t bytes = 0;
    for (const engine::MeshRenderer* r : engine::MeshRenderer::allRenderers()) {
        if (!r->mesh || !seen.insert(r->mesh.get()).second) continue;
        const engine::Mesh& m = *r->mesh;
        bytes += m.positions.size() * sizeof(engine::Vector3) * 2 +
                 m.colors.size() * sizeof(engine::Color) + m.uvs.size() * sizeof(engine::Vector2) +
                 m.indices.size() * sizeof(uint32_t);
    }
    return bytes;
}

void BM_HuntingSceneFirstBuild(benchmark::State& state) {
    // One cold build per process: the sound synthesis and the animal kinds are
    // made on first use and kept for the run.
    static double cold = [] {
        engine::Engine eng;
        return LoadHunting(eng);
    }();
    for (auto _ : state) benchmark::DoNotOptimize(cold);
    state.counters["cold_ms"] = cold;
}
BENCHMARK(BM_HuntingSceneFirstBuild)->Iterations(1);

void BM_HuntingSceneBuild(benchmark::State& state) {
    (void)content::SoundLibrary::Get();
    (void)content::AnimalTemplates::ForLevels();
    size_t bytes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        {
            engine::Engine eng;
            GameData::Shared()->MaxPigs = GameData::kFirstWave;
            MainMenu::SelectedLevel = 0;
            state.ResumeTiming();
            LoadHunting(eng);
            state.PauseTiming();
            bytes = MeshBytes();
        }
        state.ResumeTiming();
    }
    state.counters["mesh_MB"] = static_cast<double>(bytes) / (1024.0 * 1024.0);
}
BENCHMARK(BM_HuntingSceneBuild)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

BENCHMARK_MAIN();
