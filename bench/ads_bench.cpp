// Ad figures: what a frame costs while a full-screen test ad is on screen, beside the
// same frame without it, and the frame in which an interstitial load answers (the
// answer and the manager's handlers run inside that frame; nothing waits on it). The
// mediation paths: the orchestrator's connectivity check (its start and the frame that
// hands the echo's outcome back, never the wait between), and a mediation interstitial's
// show with the frame that delivers its opening and impression to the game's handlers.
//   build/default/bench/ads_bench --benchmark_repetitions=5 --benchmark_report_aggregates_only
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <thread>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/runtime/StandardSubsystems.h"
#include "engine/util/Log.h"
#include "game/ads/AdmobAdsManager.h"
#include "game/ads/AdsManager.h"
#include "game/ads/MediationInitialization.h"
#include "game/ads/MediationInterstitial.h"
#include "services/adnetwork/AdNetwork.h"
#include "services/adnetwork/FullScreenAdOverlay.h"
#include "services/mediation/MediationNetwork.h"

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
BENCHMARK(BM_Frame)->Unit(benchmark::kMicrosecond);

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

using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point since) {
    return std::chrono::duration<double>(Clock::now() - since).count();
}

// The rig with the orchestrator and the mediation components, the SDK started.
struct MediationRig : AdsRig {
    AdsManager* ads = nullptr;
    MediationInterstitial* interstitial = nullptr;

    MediationRig() {
        eng.config().Set("ads.pingHost", "127.0.0.1");
        eng.config().Set("mediation.startDelay", 0.0);
        eng.config().Set("mediation.defaultUnit.loadDelay", 0.0);
        engine::GameObject& go = eng.scenes().activeScene().Create("AdsManager");
        ads = &go.AddComponent<AdsManager>();
        ads->AdsTimerThreshold = 1000000;  // the benchmark starts the checks itself
        auto& init = go.AddComponent<MediationInitialization>();
        init.appKey = "1a2b3c4d";
        interstitial = &go.AddComponent<MediationInterstitial>();
        eng.Frame(kFrame);
        init.InitializeMedaition();
        for (int i = 0; i < 5; ++i) eng.Frame(kFrame);
    }
};

void BM_ConnectivityCheckStartAndDeliveryFrame(benchmark::State& state) {
    MediationRig rig;
    auto queue = rig.eng.mainThreadQueue();
    for (auto _ : state) {
        auto start = Clock::now();
        rig.ads->checkPing();
        double cost = SecondsSince(start);
        // The echo waits on its own thread; the frame is timed once its outcome is posted.
        while (queue->Pending() == 0) std::this_thread::sleep_for(std::chrono::microseconds(50));
        start = Clock::now();
        rig.eng.Frame(kFrame);
        cost += SecondsSince(start);
        state.SetIterationTime(cost);
    }
}
BENCHMARK(BM_ConnectivityCheckStartAndDeliveryFrame)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

// Each iteration times the show request and the next frame, which delivers the opening
// and the impression (analytics reports included); the ad is then taken down and a new
// one loaded, untimed.
void BM_MediationInterstitialShowAndOpenFrame(benchmark::State& state) {
    MediationRig rig;
    auto& sdk = rig.eng.Get<services::MediationNetwork>();
    auto& overlay = rig.eng.Get<services::FullScreenAdOverlay>();
    for (auto _ : state) {
        state.PauseTiming();
        rig.interstitial->LoadInterstitialButtonClicked();
        for (int i = 0; i < 3 && !sdk.IsInterstitialReady(); ++i) rig.eng.Frame(kFrame);
        state.ResumeTiming();
        rig.interstitial->ShowInterstitial("Bench");
        rig.eng.Frame(kFrame);
        state.PauseTiming();
        overlay.Dismiss();
        state.ResumeTiming();
    }
    if (!sdk.initialized()) state.SkipWithError("the mediation SDK did not start");
}
BENCHMARK(BM_MediationInterstitialShowAndOpenFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
