// Engine core figures: Update dispatch, routine resumption, event raising, and the
// heap allocations of a steady frame (counted through the global operator new).
#include <benchmark/benchmark.h>

#include "AllocationCounter.h"

#include "engine/core/Engine.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace {

// Times the engine's per-frame work on scenes filled with tiny components whose own code costs
// almost nothing, so the figures show the engine's overhead. Each benchmark builds its own engine,
// fills the active scene and then loops over one call: update dispatch, routine processing, an
// event raise or a full frame. Three of them run whole frames before timing, so that first-frame
// work stays out of the result. The last one compares allocation counts instead of adding a rate.
class Spinner : public engine::Component {
public:
    float angle = 0.0f;
    void Update() override { angle += 1.0f; }
};

class Idle : public engine::Component {};

class Looper : public engine::Component {
public:
    long resumes = 0;
    engine::Routine Loop() {
        for (;;) {
            co_await engine::NextFrame{};
            ++resumes;
        }
    }
};

// 10,000 active components that update every frame, with an Update-less one on
// every object too, so the dispatch list must skip what does nothing.
void BM_UpdateDispatch(benchmark::State& state) {
    engine::Engine eng;
    auto& scene = eng.scenes().activeScene();
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) {
        auto& go = scene.Create("s");
        go.AddComponent<Spinner>();
        go.AddComponent<Idle>();
    }
    // Runs one whole frame first, so whatever the new components need once is done before
    // RunUpdate is timed alone.
    eng.Frame(1.0 / 60);
    for (auto _ : state) eng.world().RunUpdate();
    // The inverted rate is time divided by components, in seconds: 10,000 components in 20 µs give
    // 2e-9, which the console prints as 2n.
    state.counters["ns_per_component"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * n,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_UpdateDispatch)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_RoutineResume(benchmark::State& state) {
    engine::Engine eng;
    auto& scene = eng.scenes().activeScene();
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) {
        auto& l = scene.Create("r").AddComponent<Looper>();
        l.StartRoutine(l.Loop());
    }
    eng.Frame(1.0 / 60);
    for (auto _ : state) {
        state.PauseTiming();
        eng.Frame(0.0);  // advances frameCount so every routine is due again
        state.ResumeTiming();
        eng.world().routines().Process();
    }
    state.counters["ns_per_routine"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * n,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_RoutineResume)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_EventRaise10(benchmark::State& state) {
    engine::Engine eng;
    auto& owner = eng.scenes().activeScene().Create("o").AddComponent<Idle>();
    engine::Event<> ev;
    int hits = 0;
    for (int i = 0; i < 10; ++i) {
        // Odd turns register with an owner and even turns without, so five listeners of each kind
        // share one raise.
        if (i % 2)
            ev.AddListener(&owner, [&hits] { ++hits; });
        else
            ev.AddListener([&hits] { ++hits; });
    }
    for (auto _ : state) {
        ev.Invoke();
        benchmark::DoNotOptimize(hits);
    }
}
BENCHMARK(BM_EventRaise10);

// A steady scene: updating components, waiting routines, pending delayed calls.
void BM_SteadyFrameAllocations(benchmark::State& state) {
    engine::Engine eng;
    auto& scene = eng.scenes().activeScene();
    for (int i = 0; i < 10000; ++i) {
        auto& go = scene.Create("s");
        go.AddComponent<Spinner>();
        // One object in ten gets a routine: 1,000 routines beside 10,000 updating components.
        if (i % 10 == 0) {
            auto& l = go.AddComponent<Looper>();
            l.StartRoutine(l.Loop());
        }
    }
    // The count is read after these ten frames, so setup allocations and buffers that grow in the
    // first frames do not weigh on the steady figure.
    for (int i = 0; i < 10; ++i) eng.Frame(1.0 / 60);
    long before = bench::AllocationCount();
    long frames = 0;
    for (auto _ : state) {
        eng.Frame(1.0 / 60);
        ++frames;
    }
    state.counters["allocs_per_frame"] =
        static_cast<double>(bench::AllocationCount() - before) / static_cast<double>(frames);
}
BENCHMARK(BM_SteadyFrameAllocations)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
