// The HUD's own UI and GUI work in one frame of the hunting scene, headless: laying
// out and collecting the canvas, the readouts and the HUD logic's frame, and turning
// the UI and GUI draw lists into overlay batches. Run in play, through the scope and
// with the pause panel open. Counters: `draws`, the HUD's overlay batches (one draw
// call each in a window), and the heap allocations per frame.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "AllocationCounter.h"
#include "content/Scenes.h"
#include "content/hud/HudReadouts.h"
#include "engine/core/Engine.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/gui/GuiSubsystem.h"
#include "engine/render/overlay/Overlay.h"
#include "engine/render/overlay/OverlayBuilder.h"
#include "engine/runtime/StandardSubsystems.h"
#include "engine/ui/UISystem.h"
#include "game/core/GameData.h"
#include "game/level/UIEvents.h"
#include "game/menu/MainMenu.h"
#include "game/weapon/GunHanddle.h"
#include "tests/support/TempDir.h"

namespace {

enum class View { InPlay, Zoomed, Paused };

void BM_HudFrame(benchmark::State& state) {
    const auto view = static_cast<View>(state.range(0));
    const testsupport::TempDir dir("hud-bench");
    {
        engine::Engine eng;
        eng.platform().SetDataFolder(dir);
        // The ad timer's connectivity check echoes to this host: runs stay on the machine.
        eng.config().Set("ads.pingHost", "127.0.0.1");
        engine::Screen::SetSize(1280, 720);
        engine::AddStandardSubsystems(eng);
        MainMenu::SelectedLevel = 0;
        GameData::Shared()->MaxPigs = GameData::kFirstWave;
        content::RegisterScenes(eng.scenes());
        eng.scenes().LoadScene(content::SceneIndex::Hunting);
        for (int i = 0; i < 30; ++i) eng.Frame(1.0 / 60.0);
        UIEvents* hud = engine::FindObjectOfType<UIEvents>();
        content::HudReadouts* readouts = engine::FindObjectOfType<content::HudReadouts>();
        if (!hud || !readouts) {
            state.SkipWithError("the hunting scene has no HUD");
            return;
        }
        if (view == View::Zoomed)
            if (GunHanddle* guns = engine::FindObjectOfType<GunHanddle>()) guns->ZoomToggle();
        if (view == View::Paused) hud->Pause();
        for (int i = 0; i < 60; ++i) eng.Frame(1.0 / 60.0);

        engine::UISystem& ui = eng.Get<engine::UISystem>();
        const engine::DrawList2D& gui = eng.Get<engine::GuiSubsystem>().drawList();
        const float height = static_cast<float>(engine::Screen::height());
        engine::Overlay overlay;
        size_t draws = 0;
        const long allocationsBefore = bench::AllocationCount();
        for (auto _ : state) {
            hud->LateUpdate();
            readouts->Update();
            ui.CollectDrawList();
            overlay.Clear();
            engine::OverlayBuilder::AddUi(ui.drawList(), overlay);
            draws = overlay.runs().size();
            engine::OverlayBuilder::AddGui(gui, height, overlay);
            benchmark::DoNotOptimize(overlay.vertices().data());
        }
        const long allocations = bench::AllocationCount() - allocationsBefore;
        state.counters["draws"] = static_cast<double>(draws);
        state.counters["allocs_per_frame"] =
            static_cast<double>(allocations) / static_cast<double>(state.iterations());
        engine::Time::SetTimeScale(1.0f);
    }
}
BENCHMARK(BM_HudFrame)
    ->Arg(static_cast<int>(View::InPlay))
    ->Arg(static_cast<int>(View::Zoomed))
    ->Arg(static_cast<int>(View::Paused))
    ->ArgNames({"view"})
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
