// Service stand-in figures: what the main thread pays when a remote fetch (of a 1 MB
// document) or an ICMP echo starts and when its result is handed back, beside a plain
// frame of the same engine. Both counted with manual timing: only the call that starts
// the work and the frame that delivers it, never the wait in between. The wall time
// is the figure that matters to a frame; the main thread's own CPU time beside it
// ("mainCpuUs") shows what is ours when a loaded machine preempts the thread.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <time.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/util/Log.h"
#include "services/ping/IcmpEcho.h"
#include "services/remoteconfig/LocalRemoteConfig.h"
#include "tests/support/TempDir.h"

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point since) {
    return std::chrono::duration<double>(Clock::now() - since).count();
}

double ThreadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

// Times the main thread's part of one start-and-deliver round: `start` begins the
// work, the worker's post is awaited off the clock, then one frame delivers it.
template <class Start>
void StartAndDeliver(benchmark::State& state, engine::Engine& eng, Start start) {
    auto queue = eng.mainThreadQueue();
    double cpu = 0.0;
    for (auto _ : state) {
        auto wall = Clock::now();
        double cpuAt = ThreadCpuSeconds();
        start();
        double cost = Seconds(wall);
        cpu += ThreadCpuSeconds() - cpuAt;
        while (queue->Pending() == 0) std::this_thread::sleep_for(std::chrono::microseconds(50));
        wall = Clock::now();
        cpuAt = ThreadCpuSeconds();
        eng.Frame(1.0 / 60.0);
        cost += Seconds(wall);
        cpu += ThreadCpuSeconds() - cpuAt;
        state.SetIterationTime(cost);
    }
    state.counters["mainCpuUs"] = benchmark::Counter(cpu * 1e6, benchmark::Counter::kAvgIterations);
}

class ServicesBench {
public:
    ServicesBench() {
        eng.platform().SetDataFolder(dir_);
        engine::Log::SetLevel(engine::Log::Level::Warn);
        // About a megabyte of settings: many keys, as an operator's document might grow.
        std::ofstream doc(dir_ / "remote.json");
        doc << "{\"AdTimer\": 30";
        for (int i = 0; doc.tellp() < (1 << 20); ++i)
            doc << ",\"key" << i << "\": \"value " << i << "\"";
        doc << "}";
    }
    testsupport::TempDir dir_{"services-bench"};
    engine::Engine eng;
};

void BM_PlainFrame(benchmark::State& state) {
    ServicesBench bench;
    for (auto _ : state) bench.eng.Frame(1.0 / 60.0);
}
BENCHMARK(BM_PlainFrame)->Unit(benchmark::kMicrosecond);

void BM_RemoteFetchStartAndDeliveryFrame(benchmark::State& state) {
    ServicesBench bench;
    auto& rc =
        bench.eng.scenes().activeScene().Create("rc").AddComponent<services::LocalRemoteConfig>();
    rc.url = "file://" + (bench.dir_ / "remote.json").string();
    StartAndDeliver(state, bench.eng, [&] { rc.FetchConfigs({}, {}); });
}
BENCHMARK(BM_RemoteFetchStartAndDeliveryFrame)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_PingStartAndDeliveryFrame(benchmark::State& state) {
    ServicesBench bench;
    StartAndDeliver(state, bench.eng, [] {
        services::IcmpEcho::PingAsync("127.0.0.1", 1000, [](const services::PingReply&) {});
    });
}
BENCHMARK(BM_PingStartAndDeliveryFrame)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
