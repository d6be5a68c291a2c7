#include "engine/render/gl/GLRenderBackend.h"

#include <epoxy/gl.h>

#include <sched.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include "engine/platform/HeapInUse.h"
#include "engine/render/gl/GLEdgeFilter.h"
#include "engine/render/gl/GLMeshCache.h"
#include "engine/render/gl/GLOverlayPass.h"
#include "engine/render/gl/GLScenePass.h"
#include "engine/render/gl/GLSceneTarget.h"
#include "engine/render/gl/GLShadowMap.h"
#include "engine/render/gl/GLSky.h"
#include "engine/render/overlay/Overlay.h"
#include "engine/util/Log.h"

namespace engine {
namespace {

// A software rasteriser runs its raster threads on the cores the process may use,
// unless told a number.
RendererFacts FactsOfDriver() {
    RendererFacts f{.drawsPixels = true};
    const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    std::string name = renderer ? renderer : "";
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    f.software = name.find("llvmpipe") != std::string::npos ||
                 name.find("softpipe") != std::string::npos ||
                 name.find("software") != std::string::npos;
    if (!f.software) return f;
    if (const char* n = std::getenv("LP_NUM_THREADS"); n && std::atoi(n) > 0) {
        f.threads = std::atoi(n);
        return f;
    }
    cpu_set_t cpus;
    CPU_ZERO(&cpus);
    f.threads = sched_getaffinity(0, sizeof cpus, &cpus) == 0
                    ? CPU_COUNT(&cpus)
                    : static_cast<int>(std::thread::hardware_concurrency());
    return f;
}

// What the heap gained over a call into the driver goes to the ledger: most of a
// call's allocations are the driver's (our own steady frame makes none).
class HeapGrowth {
public:
    explicit HeapGrowth(GpuMemoryLedger& ledger) : ledger_(ledger), before_(HeapInUse()) {}
    ~HeapGrowth() { ledger_.AddDriverHeap(HeapInUse() - before_); }
    HeapGrowth(const HeapGrowth&) = delete;
    HeapGrowth& operator=(const HeapGrowth&) = delete;

private:
    GpuMemoryLedger& ledger_;
    int64_t before_;
};

int SamplesOf(AntiAliasing aa) {
    return aa == AntiAliasing::Multisample4 ? 4 : aa == AntiAliasing::Multisample2 ? 2 : 0;
}

}  // namespace

GLRenderBackend::GLRenderBackend(Hooks hooks) : GLRenderBackend(std::move(hooks), Options{}) {}

GLRenderBackend::GLRenderBackend(Hooks hooks, Options options)
    : hooks_(std::move(hooks)), options_(options) {
    picture_.antiAliasing = options.msaaSamples >= 4   ? AntiAliasing::Multisample4
                            : options.msaaSamples >= 2 ? AntiAliasing::Multisample2
                                                       : AntiAliasing::None;
}

void GLRenderBackend::SetPicture(const PictureSettings& picture) {
    picture_ = picture;
    picture_.resolutionScale = std::isfinite(picture.resolutionScale)
                                   ? std::clamp(picture.resolutionScale, 0.25f, 1.0f)
                                   : 1.0f;
    if (sky_) sky_->SetCloudPattern(picture_.cloudPattern);
}

GLRenderBackend::~GLRenderBackend() {
    Shutdown();
}

Result<void> GLRenderBackend::Init() {
    if (ready_) return {};
    const HeapGrowth growth(ledger_);
    if (epoxy_gl_version() < 33)
        return Error("OpenGL " + std::to_string(epoxy_gl_version() / 10) + "." +
                     std::to_string(epoxy_gl_version() % 10) +
                     " is too old; the renderer needs 3.3 core (install libgl1-mesa-dri)");
    auto shadow = std::make_unique<GLShadowMap>(ledger_);
    if (auto ok = shadow->Init(); !ok) return ok;
    auto sky = std::make_unique<GLSky>(ledger_);
    if (auto ok = sky->Init(); !ok) return ok;
    auto meshes = std::make_unique<GLMeshCache>(ledger_);
    auto scene = std::make_unique<GLScenePass>(*meshes, *shadow, *sky, ledger_);
    if (auto ok = scene->Init(); !ok) return ok;
    auto overlay = std::make_unique<GLOverlayPass>(*meshes, ledger_);
    if (auto ok = overlay->Init(); !ok) return ok;
    shadow_ = std::move(shadow);
    sky_ = std::move(sky);
    meshes_ = std::move(meshes);
    scene_ = std::move(scene);
    overlay_ = std::move(overlay);
    target_ = std::make_unique<GLSceneTarget>(ledger_);
    edgeFilter_ = std::make_unique<GLEdgeFilter>();
    sky_->SetCloudPattern(picture_.cloudPattern);
    facts_ = FactsOfDriver();

    if (const GLenum err = glGetError(); err != GL_NO_ERROR)
        return Error("OpenGL error " + std::to_string(err) + " while setting up the renderer");
    ready_ = true;
    return {};
}

void GLRenderBackend::Shutdown() {
    if (!ready_) return;
    const HeapGrowth growth(ledger_);
    // The passes hold on to the cache, the shadow map and the sky: they go first.
    overlay_.reset();
    scene_.reset();
    target_.reset();
    edgeFilter_.reset();
    meshes_.reset();
    sky_.reset();
    shadow_.reset();
    ready_ = false;
}

void GLRenderBackend::Render(const FramePlan& plan, const Overlay& overlay, FrameStats& stats) {
    if (!ready_) return;
    const HeapGrowth growth(ledger_);
    Draw(plan, overlay, stats);
    if (hooks_.present) {
        // A software rasteriser's threads finish the frame inside the swap; waited
        // for here, that work counts as the frame's own and the swap's time is only
        // the hand-over (and under vsync the wait for the display).
        if (facts_.software) glFinish();
        const auto before = std::chrono::steady_clock::now();
        hooks_.present();
        stats.presentMs =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - before)
                .count();
    }
    // Meshes and textures nobody holds any more are freed every few seconds.
    if (++frame_ % 240 == 0) meshes_->Sweep();
}

Result<void> GLRenderBackend::Capture(const FramePlan& plan, const Overlay& overlay,
                                      std::vector<uint8_t>& rgba, int& width, int& height) {
    if (!ready_) return Error("the OpenGL renderer is not running");
    const HeapGrowth growth(ledger_);
    FrameStats scratch;
    Draw(plan, overlay, scratch);
    glFinish();
    width = width_;
    height = height_;
    std::vector<uint8_t> bottomUp(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    if (const GLenum err = glGetError(); err != GL_NO_ERROR)
        return Error("reading the back buffer failed with OpenGL error " + std::to_string(err));
    const size_t row = static_cast<size_t>(width) * 4;
    rgba.resize(bottomUp.size());
    for (int y = 0; y < height; ++y)
        std::memcpy(rgba.data() + static_cast<size_t>(y) * row,
                    bottomUp.data() + static_cast<size_t>(height - 1 - y) * row, row);
    return {};
}

void GLRenderBackend::Draw(const FramePlan& plan, const Overlay& overlay, FrameStats& stats) {
    width_ = height_ = 0;
    if (hooks_.drawableSize) hooks_.drawableSize(width_, height_);
    if (width_ <= 0 || height_ <= 0) return;

    meshes_->UploadInstances(plan.instances);
    shadow_->Draw(plan, *meshes_);

    // A frame of sky and overlay alone (the splash, the menu's main panel) has no
    // edge to smooth and little to save by fewer pixels: it goes straight to the
    // window, and the scene's target is made when the first mesh or line needs it.
    bool ownTarget = false;
    int sceneW = width_, sceneH = height_;
    if (GLScenePass::DrawsGeometry(plan)) {
        const float scale = picture_.resolutionScale;
        ownTarget = target_->Bind(
            {.sceneWidth = std::max(1, static_cast<int>(std::lround(width_ * scale))),
             .sceneHeight = std::max(1, static_cast<int>(std::lround(height_ * scale))),
             .windowWidth = width_,
             .windowHeight = height_,
             .samples = SamplesOf(picture_.antiAliasing),
             .filter = picture_.antiAliasing == AntiAliasing::EdgeFilter});
        sceneW = target_->sceneWidth();
        sceneH = target_->sceneHeight();
    } else {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }
    scene_->Draw(plan, sceneW, sceneH, width_, height_);
    if (ownTarget) target_->Finish(*edgeFilter_);
    glViewport(0, 0, width_, height_);
    const int overlayDraws = overlay_->Draw(overlay, width_, height_);
    stats.overlayDrawCalls = overlayDraws;
    stats.drawCalls += overlayDraws;
    for (const OverlayRun& run : overlay.runs()) stats.triangles += run.vertexCount / 3;
    glBindVertexArray(0);
}

}  // namespace engine
