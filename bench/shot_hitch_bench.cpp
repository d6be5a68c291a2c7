// The shot's hitch in the real hunting scene: the marksman hunts the first level with
// the action camera on, and a shot's frames (the trigger pull and the next, when the
// bullet predicts its path and the action camera takes the view; the slower of the two
// counts) are set against the median frame of the same run. Aim: shot frames' p99
// within 1.3 x the median. The ten frames after those two and a kill's two frames are
// given the same way, and each phase of the frame for shot frames and the others.
//
// With a display (xvfb-run -a -s "-screen 0 1280x720x24" shot_hitch_bench) it draws
// in a real 1280 x 720 window and times each frame by the CPU time of the whole
// process (the software renderer's threads too), which a loaded machine's waits do
// not inflate; the game's `--report` times frames by the clock instead
// (shotFrameTimeMs.p99OverMedian). The argument 1 films with a camera that drags the
// sun's shadow map along, as the bullet camera once did. Without a display it plans every frame
// for the null renderer and times the main thread's CPU: there a frame is a tenth of a
// millisecond, so the ratio says little, but the counters of what the shot's frames
// draw into the sun's shadow map against the other frames still show the part of the
// hitch a window pays on the graphics side.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "content/Scenes.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/render/RenderSubsystem.h"
#include "engine/render/components/Camera.h"
#include "engine/render/gl/GLRenderBackend.h"
#include "engine/runtime/StandardSubsystems.h"
#include "engine/util/Log.h"
#include "engine/window/WindowSubsystem.h"
#include "game/bot/Marksman.h"
#include "game/core/GameData.h"
#include "game/menu/MainMenu.h"
#include "game/weapon/actioncam/AS_ActionCamera.h"

namespace {

// The main thread's own time: a shared, loaded machine's preemptions are not the game's.
double ThreadCpuMs() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) * 1e-6;
}

// The whole process's time, the renderer's threads with the main one: what a frame
// costs the machine, whatever else the machine is doing.
double ProcessCpuMs() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) * 1e-6;
}

// A 1280 x 720 window with the OpenGL renderer, as the game opens it (no sound, no
// vertical sync); false when there is no display to open it on.
bool OpenWindow(engine::Engine& eng) {
    if (!std::getenv("DISPLAY")) return false;
    engine::WindowDef def;
    def.width = 1280;
    def.height = 720;
    def.vsync = false;
    auto window = engine::Window::Open(def);
    if (!window) return false;
    auto& ws = eng.Add(std::make_unique<engine::WindowSubsystem>(eng, std::move(*window)));
    engine::Window* w = &ws.window();
    auto backend = std::make_unique<engine::GLRenderBackend>(engine::GLRenderBackend::Hooks{
        [w] { w->SwapBuffers(); }, [w](int& x, int& y) { w->DrawableSize(x, y); }});
    engine::RenderSubsystem& render = engine::AddStandardSubsystems(
        eng, {.nullAudio = true, .renderBackend = std::move(backend)});
    return static_cast<bool>(render.Init());
}

double Percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0.0;
    std::sort(v.begin(), v.end());
    const size_t i = static_cast<size_t>(p * static_cast<double>(v.size() - 1) + 0.5);
    return v[std::min(i, v.size() - 1)];
}

double Mean(const std::vector<double>& v) {
    if (v.empty()) return 0.0;
    double sum = 0.0;
    for (double x : v) sum += x;
    return sum / static_cast<double>(v.size());
}

// The engine's phases of the main thread's frame, the render phase split into its
// planning, overlay, drawing and hand-over.
constexpr size_t kPhases = engine::FramePhases::kCount + 4;
using Phases = std::array<double, kPhases>;

Phases PhasesOf(const engine::Engine& eng, const engine::RenderSubsystem& render) {
    Phases p{};
    const engine::FramePhases& f = eng.lastFramePhases();
    std::copy(f.ms.begin(), f.ms.end(), p.begin());
    const engine::FrameStats& s = render.drawnStats();
    p[engine::FramePhases::kCount + 0] = s.planMs;
    p[engine::FramePhases::kCount + 1] = s.overlayMs;
    p[engine::FramePhases::kCount + 2] = s.drawMs;
    p[engine::FramePhases::kCount + 3] = s.presentMs;
    return p;
}

const char* PhaseName(size_t k) {
    static constexpr const char* kRenderParts[] = {"render.plan", "render.overlay", "render.draw",
                                                   "render.present"};
    if (k < engine::FramePhases::kCount)
        return engine::FramePhases::Name(static_cast<engine::FramePhase>(k));
    return kRenderParts[k - engine::FramePhases::kCount];
}

// The slowest of a few frames after an event, skipping the first `skip` of them.
struct EventFrames {
    int skip = 0, left = 0;
    double slowest = 0.0;
    std::vector<double> slowests;
    void Start(int skipFrames, int frames) {
        if (left > 0) slowests.push_back(slowest);
        skip = skipFrames;
        left = frames;
        slowest = 0.0;
    }
    void Add(double ms) {
        if (left <= 0) return;
        if (skip > 0) {
            --skip;
            return;
        }
        slowest = std::max(slowest, ms);
        if (--left == 0) slowests.push_back(slowest);
    }
};

void BM_ShotHitch(benchmark::State& state) {
    engine::Log::SetLevel(engine::Log::Level::Error);
    const auto data = std::filesystem::temp_directory_path() /
                      ("ridgeline-shot-bench-" + std::to_string(::getpid()));
    std::vector<double> frames, shots, shotShadowDraws, otherShadowDraws;
    std::array<std::vector<double>, kPhases> shotPhaseMs, otherPhaseMs;
    EventFrames kills, afterShots;
    bool windowed = false;
    for (auto _ : state) {
        engine::Engine eng;
        windowed = OpenWindow(eng);
        auto now = windowed ? ProcessCpuMs : ThreadCpuMs;
        eng.platform().SetDataFolder(data);
        // The ad timer's connectivity check echoes to this host: runs stay on the machine.
        eng.config().Set("ads.pingHost", "127.0.0.1");
        eng.config().Set("actionCamera.howToShown", true);
        engine::RenderSubsystem& render = eng.Get<engine::RenderSubsystem>();
        content::RegisterScenes(eng.scenes());
        GameData::Shared()->MaxPigs = GameData::kFirstWave;
        MainMenu::SelectedLevel = 0;
        MainMenu::SelectedWeapon = 0;
        Marksman::runStats = {};
        eng.scenes().LoadScene(content::SceneIndex::Hunting);
        eng.scenes().ProcessPendingLoads();
        if (state.range(0) != 0)
            if (auto* film = engine::FindObjectOfType<AS_ActionCamera>())
                if (auto* lens = film->GetComponent<engine::Camera>()) lens->movesShadows = true;
        eng.scenes().activeScene().Create("Marksman").AddComponent<Marksman>();
        for (int i = 0; i < 30; ++i) eng.Frame(1.0 / 60.0);  // the scene settles

        int seenShots = 0, seenKills = 0;
        int shotFramesLeft = 0;
        double shotFrame = 0.0, shotDraws = 0.0;
        Phases shotPhases{};
        for (int i = 0; i < 60 * 90 && Marksman::runStats.levelCompleted == 0; ++i) {
            const double t0 = now();
            eng.Frame(1.0 / 60.0);
            benchmark::DoNotOptimize(render.lastPlan());
            const double ms = now() - t0;
            frames.push_back(ms);
            const Phases phases = PhasesOf(eng, render);
            kills.Add(ms);
            afterShots.Add(ms);
            if (Marksman::runStats.kills != seenKills) {
                seenKills = Marksman::runStats.kills;
                kills.Start(0, 1);
                kills.Add(ms);
            }
            const double draws = render.stats().shadowDrawCalls;
            if (shotFramesLeft > 0) {
                if (ms > shotFrame) shotPhases = phases;
                shotFrame = std::max(shotFrame, ms);
                shotDraws = std::max(shotDraws, draws);
                if (--shotFramesLeft == 0) {
                    shots.push_back(shotFrame);
                    shotShadowDraws.push_back(shotDraws);
                    for (size_t k = 0; k < kPhases; ++k) shotPhaseMs[k].push_back(shotPhases[k]);
                }
            } else {
                otherShadowDraws.push_back(draws);
                for (size_t k = 0; k < kPhases; ++k) otherPhaseMs[k].push_back(phases[k]);
            }
            if (Marksman::runStats.shots != seenShots) {
                seenShots = Marksman::runStats.shots;
                shotFrame = ms;
                shotDraws = draws;
                shotPhases = phases;
                shotFramesLeft = 1;
                afterShots.Start(1, 10);
            }
        }
    }
    std::error_code ec;
    std::filesystem::remove_all(data, ec);
    const double median = Percentile(frames, 0.5);
    const double shotP99 = Percentile(shots, 0.99);
    state.counters["frame_p50_ms"] = median;
    // Every frame's own spread, the yardstick for the shot's: a shot no worse than any
    // other frame has its p99 about here (the views of a hunt cost differently, and in
    // a window the machine's other work shows too).
    state.counters["frame_p99_over_median"] =
        median > 0.0 ? Percentile(frames, 0.99) / median : 0.0;
    state.counters["shot_p99_ms"] = shotP99;
    state.counters["shot_p99_over_median"] = median > 0.0 ? shotP99 / median : 0.0;
    state.counters["shots"] = static_cast<double>(shots.size());
    // The frames right after a shot's own two (the bullet camera taking the view, its
    // slow motion setting in) and a kill's two (the corpse, the blood, the level's
    // count), the slowest of each counting, against the same median.
    state.counters["after_shot_p99_over_median"] =
        median > 0.0 ? Percentile(afterShots.slowests, 0.99) / median : 0.0;
    state.counters["kill_p99_over_median"] =
        median > 0.0 ? Percentile(kills.slowests, 0.99) / median : 0.0;
    state.counters["kills"] = static_cast<double>(kills.slowests.size());
    state.counters["window"] = windowed ? 1.0 : 0.0;
    state.counters["shot_shadow_draws"] = Mean(shotShadowDraws);
    state.counters["other_shadow_draws"] = Mean(otherShadowDraws);
    // Where the time of a shot's frame goes against a frame without a shot: each
    // phase's mean over the shots' slower frames and its median over the others.
    for (size_t k = 0; k < kPhases; ++k) {
        state.counters[std::string("shot_") + PhaseName(k)] = Mean(shotPhaseMs[k]);
        state.counters[std::string("other_") + PhaseName(k)] = Percentile(otherPhaseMs[k], 0.5);
    }
}
BENCHMARK(BM_ShotHitch)
    ->ArgName("filmMovesShadows")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
