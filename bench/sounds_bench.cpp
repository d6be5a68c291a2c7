// Time to synthesise every game sound, as a run with sound output does once at start-up.
#include <benchmark/benchmark.h>

#include "content/sound/GameSounds.h"

namespace {

void BM_GenerateAllSounds(benchmark::State& state) {
    size_t samples = 0;
    for (auto _ : state) {
        content::GameSounds sounds;
        sounds.MakeAll();
        samples = 0;
        for (auto name : content::GameSounds::Names()) samples += sounds.Get(name)->Pcm().size();
        benchmark::DoNotOptimize(samples);
    }
    state.counters["samples"] = static_cast<double>(samples);
}
BENCHMARK(BM_GenerateAllSounds)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
