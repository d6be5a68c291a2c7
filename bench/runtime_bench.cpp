// Runtime figures: a HUD's UI frame (pointer handling and draw list), animation
// sampling of rigged animals, a menu's tweens, and the heap allocations of a steady
// frame of each (counted through the global operator new).
#include <benchmark/benchmark.h>

#include "AllocationCounter.h"

#include <string>

#include "engine/animation/Animation.h"
#include "engine/animation/AnimationSubsystem.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/gui/GuiSubsystem.h"
#include "engine/input/InputSubsystem.h"
#include "engine/input/ScriptedInput.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIRect.h"
#include "engine/ui/UISystem.h"

namespace {

using namespace engine;

// 20 panels of a button, an image and a label each (60 UI elements, 80 draws).
void BuildHud(Engine& eng) {
    Scene& scene = eng.scenes().activeScene();
    GameObject& canvas = scene.Create("Canvas");
    canvas.AddComponent<UIRect>();
    canvas.AddComponent<Canvas>();
    // Each panel has two children, so 20 panels and 40 children make the 60 elements; the canvas
    // is not counted.
    for (int i = 0; i < 20; ++i) {
        GameObject& panel = scene.Create("Panel");
        panel.transform().SetParent(&canvas.transform(), false);
        UIRect& r = panel.AddComponent<UIRect>();
        // Panels run from x = -300 to 270 in steps of 30; at 28 wide, neighbours keep a gap of 2.
        r.anchoredPosition = {static_cast<float>(i * 30 - 300), 0};
        r.sizeDelta = {28, 200};
        panel.AddComponent<Image>();
        for (int j = 0; j < 2; ++j) {
            GameObject& child = scene.Create("Child");
            child.transform().SetParent(&panel.transform(), false);
            UIRect& cr = child.AddComponent<UIRect>();
            // Puts the children at y = -30 and 30, which leaves 20 units between their 40-high
            // rectangles.
            cr.anchoredPosition = {0, j * 60.0f - 30.0f};
            cr.sizeDelta = {24, 40};
            // Only the first child is a button with its own image, while both carry text. With the
            // panel's image that is four graphics per panel, hence 80 draws.
            if (j == 0) {
                child.AddComponent<Image>();
                child.AddComponent<Button>();
            }
            child.AddComponent<Text>().text = "Label " + std::to_string(i);
        }
    }
}

void BM_UiFrame(benchmark::State& state) {
    Screen::SetSize(1280, 720);
    Engine eng;
    eng.Get<GuiSubsystem>();
    BuildHud(eng);
    ScriptedInput script(eng.Get<InputSubsystem>());
    // Warm-up frames run before the allocation count is taken, so first-frame set-up does not show
    // up as a steady cost.
    for (int i = 0; i < 10; ++i) eng.Frame(1.0 / 60.0);
    long before = bench::AllocationCount();
    for (auto _ : state) {
        eng.Frame(1.0 / 60.0);
        // Keeps the compiler from treating the draw list as unused.
        benchmark::DoNotOptimize(eng.Get<UISystem>().drawList().commands().data());
    }
    // Divides as doubles so that rare allocations stay visible: 5 over 1000 frames reports 0.005,
    // not 0.
    state.counters["allocs_per_frame"] = static_cast<double>(bench::AllocationCount() - before) /
                                         static_cast<double>(state.iterations());
    state.counters["draws"] = static_cast<double>(eng.Get<UISystem>().drawList().commands().size());
}
BENCHMARK(BM_UiFrame);

// 20 animals of 30 bones each, cross-fading between two looping clips.
void BM_AnimationFrame(benchmark::State& state) {
    Engine eng;
    Scene& scene = eng.scenes().activeScene();
    // One pair of clips is shared by all 20 animals through shared_ptr; the key data is not built
    // per animal.
    auto run = std::make_shared<AnimationClip>(), idle = std::make_shared<AnimationClip>();
    run->name = "Run";
    idle->name = "Idle";
    run->wrapMode = idle->wrapMode = WrapMode::Loop;
    for (int b = 0; b < 30; ++b) {
        std::string path = "B" + std::to_string(b);
        // Eleven keys cover one second. At k = 5, t is 0.5, Run is turned 45 degrees and raised
        // 0.05, and Idle is turned 15 degrees.
        for (int k = 0; k <= 10; ++k) {
            const float t = k * 0.1f;
            run->AddRotationKey(path, t, math::AngleAxis(k * 9.0f, math::kUp));
            run->AddPositionKey(path, t, {0, k * 0.01f, 0});
            idle->AddRotationKey(path, t, math::AngleAxis(k * 3.0f, math::kRight));
        }
    }
    std::vector<Animation*> anims;
    for (int a = 0; a < 20; ++a) {
        GameObject& root = scene.Create("Animal");
        for (int b = 0; b < 30; ++b) {
            // These names must match the paths "B0" to "B29" used for the clip keys above, since
            // that is the only link between a key and its bone.
            GameObject& bone = scene.Create("B" + std::to_string(b));
            bone.transform().SetParent(&root.transform(), false);
        }
        Animation& anim = root.AddComponent<Animation>();
        anim.AddClip(run);
        anim.AddClip(idle);
        anim.Play("Idle");
        anims.push_back(&anim);
    }
    for (int i = 0; i < 5; ++i) eng.Frame(1.0 / 60.0);
    long before = bench::AllocationCount();
    int frame = 0;
    for (auto _ : state) {
        // Switches clips every 60 frames: frame 60 fades to Run, 120 back to Idle, 180 to Run
        // again. Play started Idle, so the first fade is a real change. A 0.3 s fade lasts about
        // 18 frames, so the average mixes fading and single-clip frames, and allocations made by
        // CrossFade are counted too.
        if (++frame % 60 == 0)
            for (Animation* a : anims) a->CrossFade(frame % 120 == 0 ? "Idle" : "Run", 0.3f);
        eng.Frame(1.0 / 60.0);
    }
    state.counters["allocs_per_frame"] = static_cast<double>(bench::AllocationCount() - before) /
                                         static_cast<double>(state.iterations());
}
BENCHMARK(BM_AnimationFrame);

// 100 endless tweens (turntables and pulsing buttons).
void BM_TweenFrame(benchmark::State& state) {
    Engine eng;
    Scene& scene = eng.scenes().activeScene();
    // Each pass adds two tweens on separate objects, giving 100 in total.
    for (int i = 0; i < 50; ++i) {
        Transform& a = scene.Create("Weapon").transform();
        // A loop count of -1 keeps the tweens running however many iterations the library chooses,
        // so the load does not drop partway through the measurement.
        Tween::LocalRotate(a, {-90, -90, 90}, 1.0f)
            .SetEase(Ease::Linear)
            .SetLoops(-1, LoopType::Incremental);
        Transform& b = scene.Create("Button").transform();
        Tween::Scale(b, 1.1f, 1.0f).SetLoops(-1, LoopType::Yoyo);
    }
    for (int i = 0; i < 5; ++i) eng.Frame(1.0 / 60.0);
    // Taken after the tweens are created and warmed up, so only allocations made by running frames
    // are counted.
    long before = bench::AllocationCount();
    for (auto _ : state) eng.Frame(1.0 / 60.0);
    state.counters["allocs_per_frame"] = static_cast<double>(bench::AllocationCount() - before) /
                                         static_cast<double>(state.iterations());
}
BENCHMARK(BM_TweenFrame);

}  // namespace

// Expands to main(), so this source needs an executable of its own, separate from the other
// benchmarks.
BENCHMARK_MAIN();
