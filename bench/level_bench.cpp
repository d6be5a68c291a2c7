// A frame of the hunting scene with a wave of 9 animals, headless: every animal
// thinks, turns, cross-fades, checks the ground and moves each frame. Reports the
// CPU time of one frame as mean, 50th and 99th percentile, the heap
// allocations of a frame on the main loop, and how many frames allocated at all.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "AllocationCounter.h"
#include "content/Scenes.h"
#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "game/core/GameData.h"
#include "game/level/Enemy.h"
#include "game/menu/MainMenu.h"
#include "tests/support/TempDir.h"

namespace {

void BM_HuntingFrameWaveOfNine(benchmark::State& state) {
    const testsupport::TempDir dir("level-bench");
    {
        engine::Engine eng;
        eng.platform().SetDataFolder(dir);
        // The ad timer's connectivity check echoes to this host: runs stay on the machine.
        eng.config().Set("ads.pingHost", "127.0.0.1");
        MainMenu::SelectedLevel = static_cast<int>(state.range(0));
        GameData::Shared()->MaxPigs = 9;
        content::RegisterScenes(eng.scenes());
        eng.scenes().LoadScene(content::SceneIndex::Hunting);
        eng.Frame(1.0 / 60.0);
        // The persister has read its files by now; the wave comes from what it left.
        GameData::Shared()->MaxPigs = 9;
        // Let the wave land and settle into wandering before measuring.
        for (int i = 0; i < 240; ++i) eng.Frame(1.0 / 60.0);
        const size_t animals = engine::FindObjectsOfType<Enemy>().size();

        std::vector<double> ms;
        ms.reserve(1 << 16);
        const long allocationsBefore = bench::AllocationCount();
        long framesAllocating = 0;
        for (auto _ : state) {
            const long before = bench::AllocationCount();
            const auto t0 = std::chrono::steady_clock::now();
            eng.Frame(1.0 / 60.0);
            framesAllocating += bench::AllocationCount() != before ? 1 : 0;
            ms.push_back(
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0)
                    .count());
        }
        const long allocations = bench::AllocationCount() - allocationsBefore;
        std::sort(ms.begin(), ms.end());
        auto at = [&](double q) {
            return ms.empty() ? 0.0
                              : ms[static_cast<size_t>(q * static_cast<double>(ms.size() - 1))];
        };
        state.counters["animals"] = static_cast<double>(animals);
        state.counters["p50_ms"] = at(0.50);
        state.counters["p99_ms"] = at(0.99);
        state.counters["allocs_per_frame"] =
            static_cast<double>(allocations) / static_cast<double>(std::max<size_t>(ms.size(), 1));
        // The ad layer's answers (a banner's waterfall moving on) build objects; the
        // frames between them allocate nothing.
        state.counters["frames_allocating"] = static_cast<double>(framesAllocating);
    }
}
BENCHMARK(BM_HuntingFrameWaveOfNine)->Arg(1)->Iterations(3000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
