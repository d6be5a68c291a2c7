// Service stand-in figures: what the main thread pays when a remote fetch (of a 1 MB
// document) or an ICMP echo starts and when its result is handed back, beside a plain
// frame of the same engine. Both counted with manual timing: only the call that starts
// the work and the frame that delivers it, never the wait in between.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <unistd.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/util/Log.h"
#include "services/ping/IcmpEcho.h"
#include "services/remoteconfig/LocalRemoteConfig.h"

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point since) {
    return std::chrono::duration<double>(Clock::now() - since).count();
}

class ServicesBench {
public:
    ServicesBench() {
        dir_ = std::filesystem::temp_directory_path() /
               ("ridgeline-services-bench-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_);
        eng.platform().SetDataFolder(dir_);
        engine::Log::SetLevel(engine::Log::Level::Warn);
        // About a megabyte of settings: many keys, as an operator's document might grow.
        std::ofstream doc(dir_ / "remote.json");
        doc << "{\"AdTimer\": 30";
        for (int i = 0; doc.tellp() < (1 << 20); ++i)
            doc << ",\"key" << i << "\": \"value " << i << "\"";
        doc << "}";
    }
    ~ServicesBench() { std::filesystem::remove_all(dir_); }

    // Waits off the frame until a worker has posted its result.
    void AwaitPost() {
        auto queue = eng.mainThreadQueue();
        while (queue->Pending() == 0) std::this_thread::sleep_for(std::chrono::microseconds(50));
    }

    std::filesystem::path dir_;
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
    for (auto _ : state) {
        auto start = Clock::now();
        rc.FetchConfigs({}, {});
        double cost = Seconds(start);
        bench.AwaitPost();
        start = Clock::now();
        bench.eng.Frame(1.0 / 60.0);
        cost += Seconds(start);
        state.SetIterationTime(cost);
    }
}
BENCHMARK(BM_RemoteFetchStartAndDeliveryFrame)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_PingStartAndDeliveryFrame(benchmark::State& state) {
    ServicesBench bench;
    for (auto _ : state) {
        auto start = Clock::now();
        services::IcmpEcho::PingAsync("127.0.0.1", 1000, [](const services::PingReply&) {});
        double cost = Seconds(start);
        bench.AwaitPost();
        start = Clock::now();
        bench.eng.Frame(1.0 / 60.0);
        cost += Seconds(start);
        state.SetIterationTime(cost);
    }
}
BENCHMARK(BM_PingStartAndDeliveryFrame)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
