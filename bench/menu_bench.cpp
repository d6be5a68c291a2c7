// Menu to hunting scene, headless, through the menu's own loading: a level chosen on
// the real menu scene, the three-second wait, the background load with held
// activation. Timed from the end of the wait to the end of the hunting scene's first
// frame (it is playable from then on); the goal is at most 300 ms. The same figure in
// a window: `xvfb-run ridgeline --menu --level 0 --seconds 6 --report` ("levelStart").
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>

#include "content/Scenes.h"
#include "content/animals/AnimalTemplates.h"
#include "content/level/SoundLibrary.h"
#include "engine/core/Engine.h"
#include "engine/runtime/StandardSubsystems.h"
#include "game/core/GameData.h"
#include "game/menu/MainMenu.h"
#include "tests/support/TempDir.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr double kStep = 1.0 / 60.0;

std::filesystem::path DataDir() {
    // Removed when the program ends.
    static const testsupport::TempDir dir("menu-bench");
    return dir.path();
}

// One menu visit ending in level 0: returns the milliseconds from the end of the
// wait to the end of the hunting scene's first frame, and the frames in between.
double ChooseLevelAndWait(int& frames) {
    engine::Engine eng;
    eng.platform().SetDataFolder(DataDir());
    engine::AddStandardSubsystems(eng);
    // The ad timer's connectivity check stays on the machine.
    eng.config().Set("ads.pingHost", "127.0.0.1");
    content::RegisterScenes(eng.scenes());
    *GameData::Shared() = GameData::Authored();
    eng.scenes().LoadScene(content::SceneIndex::Menu);
    eng.scenes().ProcessPendingLoads();
    eng.Frame(kStep);
    MainMenu* menu = engine::FindObjectOfType<MainMenu>();
    if (!menu) return -1.0;
    menu->SelectLevel(0);
    while (!menu->levelLoading()) eng.Frame(kStep);
    const Clock::time_point waitEnded = Clock::now();
    frames = 0;
    while (eng.scenes().activeSceneIndex() != content::SceneIndex::Hunting && frames < 600) {
        eng.Frame(kStep);
        ++frames;
    }
    eng.Frame(kStep);  // the hunting scene's first frame
    ++frames;
    return std::chrono::duration<double, std::milli>(Clock::now() - waitEnded).count();
}

void BM_MenuToPlayableHunt(benchmark::State& state) {
    // Made once per run in the game too (first use in the splash's services).
    (void)content::SoundLibrary::Get();
    (void)content::AnimalTemplates::ForLevels();
    double ms = 0.0;
    int frames = 0;
    for (auto _ : state) {
        ms = ChooseLevelAndWait(frames);
        state.SetIterationTime(ms / 1000.0);
    }
    state.counters["frames"] = frames;
    MainMenu::showad = false;
}
BENCHMARK(BM_MenuToPlayableHunt)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
