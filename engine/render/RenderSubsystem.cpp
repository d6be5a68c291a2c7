/*
 * Takes a frame from clearing the extra overlay to timing the backend's draw. BeginFrame drops the
 * last frame's extras; Render starts the backend if needed, then plans and draws at once or, when
 * the backend draws no pixels, only marks the frame unplanned. Readers that go through CatchUp run
 * that put-off work once. Screenshots plan again into the same plan_ but reuse the overlay already
 * composed.
 */
#include "engine/render/RenderSubsystem.h"

#include <chrono>

#include <stb_image_write.h>

#include "engine/core/Engine.h"
#include "engine/core/Screen.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/render/overlay/OverlayBuilder.h"
#include "engine/serialization/AtomicFile.h"
#include "engine/util/Log.h"

namespace engine {

RenderSubsystem::RenderSubsystem(Engine& engine)
    : RenderSubsystem(engine, std::make_unique<NullRenderBackend>()) {}

// A null backend is replaced by the null backend object, so the other methods use backend_ without
// checking it.
RenderSubsystem::RenderSubsystem(Engine& engine, std::unique_ptr<RenderBackend> backend)
    : engine_(engine),
      backend_(backend ? std::move(backend) : std::make_unique<NullRenderBackend>()) {}

RenderSubsystem::~RenderSubsystem() {
    // Shutdown is paired with a successful Init; a backend that never started is not shut down.
    if (initialised_) backend_->Shutdown();
}

// A failure is remembered in initFailed_, so Render() logs it once and then stays quiet instead of
// retrying each frame. A direct call here still tries again.
Result<void> RenderSubsystem::Init() {
    if (initialised_) return {};
    auto r = backend_->Init();
    if (!r) {
        initFailed_ = true;
        return r;
    }
    initialised_ = true;
    return {};
}

RenderSettings& RenderSubsystem::activeSettings() {
    // An index without an entry gets default settings here. Map references stay valid when other
    // scenes' entries are added.
    return settings_[engine_.scenes().activeSceneIndex()];
}

RenderSettings& RenderSettings::Active() {
    return Engine::Current().Get<RenderSubsystem>().activeSettings();
}

void RenderSubsystem::BeginFrame() {
    // What the last frame left in the overlay goes with it, unplanned or not.
    unplanned_ = false;
    overlay_.Clear();
}

void RenderSubsystem::ComposeOverlay() {
    composed_.Clear();
    const DrawList2D* gui = guiList_;
    const DrawList2D* ui = uiList_;
    const float height = static_cast<float>(Screen::height());
    using Gui = OverlayBuilder::GuiLayer;
    using Ui = OverlayBuilder::UiLayer;
    // The GUI is visited three times and the UI twice, so their layers interleave from back to
    // front: backdrop, under-GUI, front, over-GUI, top. The frame's extras come last, on top of
    // all.
    if (gui) OverlayBuilder::AddGui(*gui, height, composed_, Gui::Backdrop);
    if (ui) OverlayBuilder::AddUi(*ui, composed_, Ui::UnderGui);
    if (gui) OverlayBuilder::AddGui(*gui, height, composed_, Gui::Front);
    if (ui) OverlayBuilder::AddUi(*ui, composed_, Ui::OverGui);
    if (gui) OverlayBuilder::AddGui(*gui, height, composed_, Gui::Top);
    composed_.Append(overlay_);
}

void RenderSubsystem::Render() {
    if (!initialised_) {
        if (initFailed_) return;
        if (auto r = Init(); !r) {
            Log::Error("renderer '{}' failed to start: {}; nothing will be drawn", backend_->name(),
                       r.error());
            return;
        }
    }
    ++frames_;
    if (!backend_->drawsPixels()) {
        unplanned_ = true;
        return;
    }
    PlanAndDraw();
}

void RenderSubsystem::PlanAndDraw() {
    using Clock = std::chrono::steady_clock;
    const auto ms = [](Clock::time_point a, Clock::time_point b) {
        return std::chrono::duration<double, std::milli>(b - a).count();
    };
    unplanned_ = false;
    const Clock::time_point start = Clock::now();
    planner_.Plan(activeSettings(), plan_, stats_);
    const Clock::time_point planned = Clock::now();
    ComposeOverlay();
    const Clock::time_point composed = Clock::now();
    backend_->Render(plan_, composed_, stats_);
    // The times are stored after planning because Plan() resets stats_. Presenting is taken out of
    // the draw time: 9 ms in the backend with a presentMs of 4 gives a drawMs of 5.
    stats_.planMs = ms(start, planned);
    stats_.overlayMs = ms(planned, composed);
    stats_.drawMs = ms(composed, Clock::now()) - stats_.presentMs;
}

void RenderSubsystem::CatchUp() {
    // PlanAndDraw() clears the flag, so a second reader in the same frame pays nothing.
    if (unplanned_) PlanAndDraw();
}

namespace {
// A side of the picture from the PNG's header (big-endian, after the signature).
uint32_t PngSide(const std::vector<uint8_t>& png, size_t at) {
    if (png.size() < at + 4) return 0;
    // The bytes 00 00 07 80 give 7 * 256 + 128 = 1920.
    return uint32_t{png[at]} << 24 | uint32_t{png[at + 1]} << 16 | uint32_t{png[at + 2]} << 8 |
           uint32_t{png[at + 3]};
}
}  // namespace

Result<std::vector<uint8_t>> RenderSubsystem::ScreenshotPng() {
    if (!initialised_) {
        if (auto r = Init(); !r) return Error(r.error());
    }
    // Scratch statistics leave stats_ describing the drawn frame, though plan_ itself is
    // overwritten.
    FrameStats scratch;
    planner_.Plan(activeSettings(), plan_, scratch);
    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    if (auto r = backend_->Capture(plan_, composed_, rgba, w, h); !r) return Error(r.error());
    // Four bytes a pixel, multiplied as size_t so large sides do not overflow int: 1920 x 1080
    // needs 8294400 bytes.
    if (w <= 0 || h <= 0 || rgba.size() < static_cast<size_t>(w) * static_cast<size_t>(h) * 4)
        return Error("screenshot: the renderer returned no pixels");
    std::vector<uint8_t> png;
    // The encoder takes a plain function pointer, so the lambda captures nothing and the vector
    // arrives through context.
    const auto append = [](void* context, void* data, int size) {
        auto* out = static_cast<std::vector<uint8_t>*>(context);
        const auto* bytes = static_cast<const uint8_t*>(data);
        out->insert(out->end(), bytes, bytes + size);
    };
    if (!stbi_write_png_to_func(append, &png, w, h, 4, rgba.data(), w * 4) || png.empty())
        return Error("screenshot: the picture could not be encoded as PNG");
    return png;
}

Result<void> RenderSubsystem::SaveScreenshot(const std::filesystem::path& png) {
    auto bytes = ScreenshotPng();
    if (!bytes) return Error(bytes.error());
    if (auto written = AtomicFile::Write(png, *bytes); !written)
        return Error("screenshot: " + written.error());
    // The width starts at byte 16, after the 8-byte signature and the header chunk's 4-byte length
    // and 4-byte type; the height follows at 20.
    Log::Info("screenshot: {} x {} written to {}", PngSide(*bytes, 16), PngSide(*bytes, 20),
              png.string());
    return {};
}

}  // namespace engine
