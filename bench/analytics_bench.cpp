// Analytics figures: what one report through the game's facade costs the main thread
// (the file is written elsewhere), and how long 10,000 events take to reach the disk.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/util/Log.h"
#include "game/analytics/AnalyticsManager.h"
#include "game/analytics/FirebaseInitialize.h"
#include "services/analytics/LocalEventAnalytics.h"
#include "services/analytics/LocalRevenueAnalytics.h"
#include "tests/support/TempDir.h"

namespace {

// An engine whose data folder is a fresh temporary one, removed afterwards.
class AnalyticsBench {
public:
    AnalyticsBench() {
        eng.platform().SetDataFolder(dir_);
        engine::Log::SetLevel(engine::Log::Channel::Debug, engine::Log::Level::Off);
        auto& go = eng.scenes().activeScene().Create("Analytics");
        events = &go.AddComponent<services::LocalEventAnalytics>();
        revenue = &go.AddComponent<services::LocalRevenueAnalytics>();
    }
    ~AnalyticsBench() {
        events->journal()->Flush();
        revenue->journal()->Flush();
    }

    // First, so that it outlives the engine writing into it.
    testsupport::TempDir dir_{"analytics-bench"};
    engine::Engine eng;
    services::LocalEventAnalytics* events = nullptr;
    services::LocalRevenueAnalytics* revenue = nullptr;
};

// The level-start report: JSON text built, record kept, line handed to the writer.
void BM_FacadeReport(benchmark::State& state) {
    AnalyticsBench bench;
    int n = 0;
    for (auto _ : state) {
        AnalyticsManager::ReportCustomEvent(AnalyticsType::GameData, {"LVL3", "start"});
        // Keep the writer's buffer from filling, which would measure the drop path.
        if (++n % 4096 == 0) {
            state.PauseTiming();
            bench.revenue->journal()->Flush();
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_FacadeReport)->Unit(benchmark::kNanosecond);

// An ad event through the event service's start-up component (name joined, logged).
void BM_FacadeAdEvent(benchmark::State& state) {
    AnalyticsBench bench;
    auto& fi = bench.eng.scenes().activeScene().Create("FI").AddComponent<FirebaseInitialize>();
    fi.firebaseInitialized = true;
    int n = 0;
    for (auto _ : state) {
        fi.CustomAdEvent("interstitial", "PigShoot");
        if (++n % 4096 == 0) {
            state.PauseTiming();
            bench.events->journal()->Flush();
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_FacadeAdEvent)->Unit(benchmark::kNanosecond);

// 10,000 events appended and flushed to the file.
void BM_TenThousandEventsToDisk(benchmark::State& state) {
    AnalyticsBench bench;
    for (auto _ : state) {
        for (int i = 0; i < 10000; ++i)
            bench.events->LogEvent(
                "ad_impression",
                {{"ad_platform", "Admob"}, {"value", 0.0025}, {"currency", "USD"}});
        bench.events->journal()->Flush();
    }
}
BENCHMARK(BM_TenThousandEventsToDisk)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
