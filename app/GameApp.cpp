#include "app/GameApp.h"

#include "engine/runtime/StandardSubsystems.h"

#include <malloc.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <thread>

#include "app/FirstScene.h"
#include "app/OptionChecks.h"
#include "app/WindowSettings.h"
#include "content/level/SoundLibrary.h"
#include "content/menu/MenuScene.h"
#include "content/replay/ReplayScene.h"
#include "engine/base/TextEscape.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/input/InputSubsystem.h"
#include "engine/platform/HeapInUse.h"
#include "engine/platform/Platform.h"
#include "engine/platform/SdlPlatformFacts.h"
#include "engine/render/RenderSubsystem.h"
#include "engine/render/gl/GLRenderBackend.h"
#include "engine/util/Config.h"
#include "engine/util/Log.h"
#include "engine/window/WindowSubsystem.h"
#include "game/core/PlayerSettings.h"
#include "game/level/ShotReplayFile.h"

namespace ridgeline {
namespace {

using engine::Engine;
using engine::TextEscape;

// Headless frames always advance this much simulated time.
constexpr double kHeadlessStep = 1.0 / 60.0;
// A real frame longer than this (a debugger stop, a dragged window) counts as this long.
constexpr double kLongestFrame = 0.25;

nlohmann::json BuiltInSettings() {
    // No size: WindowSettings' default, which gives way on a display too small for it.
    return {{"window", {{"fullscreen", false}, {"vsync", true}}}, {"targetFrameRate", -1}};
}

// The stand-in SDKs' settings ship in config/services.json next to the executable (the
// build copies it there; an install puts it under share/ridgeline). They sit between
// the built-ins and the --config file, so an operator's file overrides any of them,
// and a wrong value in them is named by their own file.
void LayServiceSettings(engine::Config& config) {
    const std::filesystem::path file = engine::Platform::FindShippedFile("config/services.json");
    if (file.empty()) {
        engine::Log::Warn(
            "config/services.json not found next to {}; the ad stand-ins use their defaults",
            engine::Platform::ExecutablePath().string());
        return;
    }
    config.LoadDefaultsFile(file);
}

double Milliseconds(GameApp::Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

}  // namespace

GameApp::GameApp(AppOptions options, StartupTimer startup)
    : options_(std::move(options)), startup_(std::move(startup)) {}

int GameApp::Run() {
    // Every channel at once: at info the once-a-second ad timer and the per-event
    // analytics lines (debug) stay out of the way; the parser has checked the name.
    if (const auto level = engine::Log::ParseLevel(options_.logLevel))
        engine::Log::SetLevel(*level);
    // A headless run builds its scene's meshes once, in buffers of a few hundred
    // kilobytes that grow by doubling. By default each such buffer is a mapping of its
    // own, faulted in page by page and unmapped when it grows or goes: kept in the heap
    // the freed ones are reused instead (a tenth of the start, the same peak memory). A
    // window run keeps the defaults, under which its peak is some megabytes lower.
    if (options_.headless) mallopt(M_MMAP_THRESHOLD, 16 << 20);
    // The sounds render on their own threads while the window and the renderer start;
    // a headless run plays into no device and never needs their samples.
    if (!options_.headless) content::SoundLibrary::Prepare();
    // So do the level selection's pictures, in a run that will show the menu (and
    // draw it: headless they are never painted).
    if (!options_.headless && (!options_.level || options_.menu)) content::MenuScene::PrepareArt();
    Engine eng;

    engine::Platform& platform = eng.platform();
    // Headless, the platform's own answers stand (uname, /proc/meminfo, the XDG data
    // folder): on this system they are what SDL would say, and SDL stays unloaded.
    if (!options_.headless)
        engine::SdlPlatformFacts::Fill(platform, {.dataFolder = options_.dataDir.empty(),
                                                  .operatingSystem = options_.deviceOs.empty(),
                                                  .memory = !options_.deviceRamMB});
    if (!options_.dataDir.empty()) platform.SetDataFolder(options_.dataDir);
    if (!options_.deviceOs.empty()) platform.SetOperatingSystem(options_.deviceOs);
    if (options_.deviceRamMB) platform.SetSystemMemorySizeMB(*options_.deviceRamMB);
    if (options_.seed) engine::Random::InitState(*options_.seed);

    engine::Config& config = eng.config();
    config = engine::Config(BuiltInSettings());
    LayServiceSettings(config);
    if (!options_.configFile.empty()) config.LoadFile(options_.configFile);
    // The player's own choices from the settings screen go over the file's.
    PlayerSettings::LayOver(config, platform.DataFolder());
    // Without a player the overlay closes its own ads once their countdown is over.
    if (options_.headless && !config.Has("adNetwork.autoClick"))
        config.Set("adNetwork.autoClick", true);
    const WindowSettings settings = WindowSettings::From(config);
    const int width = options_.width.value_or(settings.width);
    const int height = options_.height.value_or(settings.height);
    engine::Time::SetTargetFrameRate(settings.targetFrameRate);
    startup_.EndPhase("settings");

    engine::RenderSubsystem* render = nullptr;
    if (options_.headless) {
        engine::Screen::SetSize(width, height);
        render = &engine::AddStandardSubsystems(eng);
    } else {
        engine::WindowDef def;
        def.width = width;
        def.height = height;
        def.fullscreen = settings.fullscreen;
        def.fitDisplay = !options_.width && !options_.height && !config.Has("window.width") &&
                         !config.Has("window.height");
        def.vsync = !options_.noVsync && settings.vsync;
        vsync_ = def.vsync;
        const int64_t heapBeforeWindow = engine::HeapInUse();
        auto window = engine::Window::Open(def);
        memory_.SetWindowHeap(engine::HeapInUse() - heapBeforeWindow);
        if (!window) {
            std::fprintf(stderr, "ridgeline: %s\n", window.error().c_str());
            return 1;
        }
        auto& ws = eng.Add(std::make_unique<engine::WindowSubsystem>(eng, std::move(*window)));
        engine::Window* w = &ws.window();
        auto backend = std::make_unique<engine::GLRenderBackend>(
            engine::GLRenderBackend::Hooks{[w] { w->SwapBuffers(); },
                                           [w](int& x, int& y) { w->DrawableSize(x, y); }},
            engine::GLRenderBackend::Options{});
        render = &engine::AddStandardSubsystems(
            eng, {.nullAudio = false, .renderBackend = std::move(backend)});
        if (auto ok = render->Init(); !ok) {
            std::fprintf(stderr, "ridgeline: the renderer cannot start: %s\n", ok.error().c_str());
            return 1;
        }
    }

    // Headless runs plan the same shadow pass, so their statistics match a window's.
    quality_ = std::make_unique<QualitySetting>(*render, config);
    render_ = render;
    if (auto* ws = eng.Find<engine::WindowSubsystem>())
        intervalMs_ = ws->window().refreshIntervalMs();
    startup_.EndPhase("engine");

    if (!options_.replay.empty()) {
        // A file that cannot be played is named in one line and left as it is.
        auto replay = ShotReplayFile::Load(options_.replay);
        if (!replay) {
            std::fprintf(stderr, "ridgeline: %s\n",
                         TextEscape::ForTerminal(replay.error()).c_str());
            return 1;
        }
        content::ReplayScene::Show(
            std::make_shared<const ShotReplay>(std::move(*replay)), [&eng] { eng.Quit(); },
            options_.replayAt ? static_cast<float>(*options_.replayAt) : -1.0f);
    }
    // Load the first scene now, so the very first frame already shows it.
    LoadFirstScene(eng.scenes(), options_);
    eng.scenes().ProcessPendingLoads();
    startup_.EndPhase("scene");

    Loop(eng);

    int status = 0;
    if (!options_.screenshot.empty()) {
        if (auto shot = SaveScreenshot(*render); !shot) {
            std::fprintf(stderr, "ridgeline: no screenshot: %s\n",
                         TextEscape::ForTerminal(shot.error()).c_str());
            status = 1;
        }
    }
    if (options_.report) PrintReport(eng);
    return status;
}

engine::Result<void> GameApp::SaveScreenshot(engine::RenderSubsystem& render) const {
    if (options_.screenshot != "-") return render.SaveScreenshot(options_.screenshot);
    // "-" is standard output, as for most tools; the log lines go to standard error.
    if (::isatty(STDOUT_FILENO))
        return engine::Error(
            "'-' writes the PNG to standard output, which is a terminal; redirect it to a "
            "file or a program, or name a file");
    auto png = render.ScreenshotPng();
    if (!png) return engine::Error(png.error());
    if (std::fwrite(png->data(), 1, png->size(), stdout) != png->size() || std::fflush(stdout))
        return engine::Error("cannot write the PNG to standard output (" +
                             std::string(std::strerror(errno)) + ")");
    return {};
}

int GameApp::Loop(Engine& eng) {
    const bool headless = options_.headless;
    Clock::time_point last = Clock::now();
    double step = headless ? kHeadlessStep : 1.0 / 60.0;
    int64_t frames = 0;
    while (!eng.quitRequested()) {
        if (options_.frames && frames >= *options_.frames) break;
        if (options_.seconds && simulatedSeconds_ + 1e-9 >= *options_.seconds) break;
        const Clock::time_point begin = Clock::now();
        if (!headless && frames > 0)
            step =
                std::clamp(std::chrono::duration<double>(begin - last).count(), 0.0, kLongestFrame);
        last = begin;
        autoplay_.BeforeFrame(eng);
        levelStart_.BeforeFrame(eng);
        eng.Frame(step);
        ++frames;
        simulatedSeconds_ += step;
        // A pause (scale 0) is not slow motion.
        if (const float scale = engine::Time::timeScale(); scale > 0.0f && scale < 1.0f)
            slowMotionSeconds_ += step;
        const Clock::time_point end = Clock::now();
        startup_.FirstFrameEnded();
        frameMs_.Add(Milliseconds(end - begin));
        if (!firstFrame_) firstFrame_ = begin;
        if (quality_) {
            // With vsync the hand-over waits for the display: the frame's own cost is
            // what came before it, or the governor would never see room to spare.
            const double waited = vsync_ && render_ ? render_->stats().presentMs : 0.0;
            quality_->AfterFrame(Milliseconds(end - begin) - waited, intervalMs_,
                                 Milliseconds(begin - *firstFrame_));
        }
        autoplay_.AfterFrame(Milliseconds(end - begin), eng);
        memory_.AfterFrame(render_);
        status_.AfterFrame(eng);
        levelStart_.AfterFrame(eng, end);
        if (autoplay_.ShouldStop()) break;

        const int target = engine::Time::targetFrameRate();
        if (!headless && target > 0) {
            const auto due = begin + std::chrono::duration_cast<Clock::duration>(
                                         std::chrono::duration<double>(1.0 / target));
            std::this_thread::sleep_until(due);
        }
    }
    return 0;
}

void GameApp::PrintReport(Engine& eng) const {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    engine::RenderSubsystem* render = eng.Find<engine::RenderSubsystem>();
    // In a window a frame's time runs from one frame start to the next, so it
    // includes the wait for the display; headless it is the frame's own work.
    nlohmann::json report = {
        {"mode", options_.headless ? "headless" : "window"},
        {"renderer", render ? render->backend().name() : "none"},
        {"frames", frameMs_.Count()},
        {"simulatedSeconds", simulatedSeconds_},
        {"slowMotionSeconds", slowMotionSeconds_},
        {"frameTimeMs",
         {{"p50", frameMs_.At(0.5)}, {"p99", frameMs_.At(0.99)}, {"max", frameMs_.Max()}}},
        {"drawCalls", render ? render->stats().drawCalls : 0},
        {"triangles", render ? render->stats().triangles : 0},
        {"startupMs", startup_.done() ? nlohmann::json(startup_.totalMs()) : nullptr},
        {"startup", startup_.Report()},
        {"peakMemoryMB", static_cast<double>(usage.ru_maxrss) / 1024.0},
    };
    memory_.AddToReport(report, render);
    autoplay_.AddToReport(report);
    levelStart_.AddToReport(report);
    if (quality_) quality_->AddToReport(report);
    std::printf("%s\n", report.dump().c_str());
    std::fflush(stdout);
}

}  // namespace ridgeline
