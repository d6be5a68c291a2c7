// Ad figures: what a frame costs while a full-screen test ad is on screen, beside the
// same frame without it, and the frame in which an interstitial load answers (the
// answer and the manager's handlers run inside that frame; nothing waits on it).
//   build/default/bench/ads_bench --benchmark_repetitions=5 --benchmark_report_aggregates_only
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/runtime/StandardSubsystems.h"
#include "engine/util/Log.h"
#include "game/ads/AdmobAdsManager.h"
#include "services/adnetwork/AdNetwork.h"
#include "services/ads/FullScreenAdOverlay.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;

struct AdsRig {
    engine::Engine eng;
    AdmobAdsManager* manager = nullptr;

    AdsRig() {
        engine::Log::SetLevel(engine::Log::Level::Error);
        engine::Screen::SetSize(1280, 720);
        eng.config().Set("adNetwork.startDelay", 0.0);
        eng.config().Set("adNetwork.defaultUnit.loadDelay", 0.0);
        eng.config().Set("consent.updateError", "the benchmark drives the manager");
        engine::AddStandardSubsystems(eng);
        eng.Get<services::AdNetwork>().Initialize(nullptr);
        engine::GameObject& go = eng.scenes().activeScene().Create("AdmobAdsManager");
        manager = &go.AddComponent<AdmobAdsManager>();
        manager->InterstitialHighId = "bench-high";
        manager->InterstitialMediumId = "bench-medium";
        manager->InterstitialLowId = "bench-low";
        for (int i = 0; i < 10; ++i) eng.Frame(kFrame);
    }
};

void BM_Frame(benchmark::State& state) {
    AdsRig rig;
    for (auto _ : state) rig.eng.Frame(kFrame);
}
BENCHMARK(BM_Frame);

void BM_FrameWithFullScreenAd(benchmark::State& state) {
    AdsRig rig;
    services::FullScreenAdOverlay::AdPage page;
    page.network = "ad network";
    page.unitId = "bench-high";
    page.countdown = 1e9f;  // stays up for the whole run
    rig.eng.Get<services::FullScreenAdOverlay>().OpenAd(std::move(page));
    for (auto _ : state) rig.eng.Frame(kFrame);
}
BENCHMARK(BM_FrameWithFullScreenAd);

// Each iteration: a request goes out (untimed), then the timed frame delivers the
// loaded ad to the manager, which stores it and adds its handlers.
void BM_FrameWithLoadAnswer(benchmark::State& state) {
    AdsRig rig;
    for (auto _ : state) {
        state.PauseTiming();
        rig.manager->RequestInterstitialHigh();
        state.ResumeTiming();
        rig.eng.Frame(kFrame);
    }
    if (!rig.manager->HasInterstitialAvailable()) state.SkipWithError("no interstitial arrived");
}
BENCHMARK(BM_FrameWithLoadAnswer);

}  // namespace

BENCHMARK_MAIN();
