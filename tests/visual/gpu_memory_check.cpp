// The renderer's objects on the device follow the graphics quality: a floor and a
// moving block under the sun, drawn in a real window at High, then Low, then High
// again. Low must give back both shadow maps and the multisampled target (its
// render targets are only its smaller picture), and High must make them again and
// draw the block's shadow as it did. Prints each finding; exit 1 on a failure.
// Argument: the folder for the screenshots.
#include <cstdio>
#include <filesystem>
#include <memory>

#define VISUAL_ENGINE_DECODER
#include "Screenshot.h"
#include "WindowRenderer.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/GpuMemoryLedger.h"
#include "engine/render/RenderSubsystem.h"
#include "engine/render/components/Camera.h"
#include "engine/render/components/Light.h"
#include "engine/render/components/MeshRenderer.h"
#include "engine/render/quality/GraphicsQuality.h"
#include "engine/render/tools/MeshBuilder.h"

namespace {

using engine::Color;
using engine::GpuMemoryLedger;

constexpr int kWidth = 640, kHeight = 360;

// Pixels much darker than the lit floor: the block's shadow, and the one side of
// the block that faces away from the sun and the camera sees (about 360).
int ShadowPixels(const visual::Screenshot& shot) {
    int n = 0;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x) n += shot.At(x, y).luminance() < 0.3f ? 1 : 0;
    return n;
}

double Megabytes(int64_t bytes) {
    return static_cast<double>(bytes) / (1024.0 * 1024.0);
}

int Run(const std::filesystem::path& folder) {
    engine::Engine eng;
    engine::RenderSubsystem* opened =
        visual::OpenWindowRenderer(eng, kWidth, kHeight, "gpu_memory_check");
    if (!opened) return 1;
    engine::RenderSubsystem& render = *opened;
    const GpuMemoryLedger* ledger = render.backend().gpuMemory();
    visual::Findings findings;
    findings.Check(ledger != nullptr, "the OpenGL renderer keeps a ledger of its objects", 1);
    if (!ledger) return 1;
    engine::RenderSettings& settings = render.activeSettings();
    settings.fog = false;
    settings.ambientLight = Color(0.15f, 0.15f, 0.15f);
    engine::Scene& scene = eng.scenes().activeScene();
    {
        engine::World::BuildScope build(eng.world());
        engine::GameObject& cam = scene.Create("Camera");
        cam.SetTag("MainCamera");
        cam.transform().SetPosition({0, 12, 0});
        cam.transform().SetEulerAngles({90, 0, 0});  // straight down
        // The view that clears to the sky is the one shadows are planned for.
        cam.AddComponent<engine::Camera>().clearFlags = engine::CameraClearFlags::Sky;
        engine::GameObject& sun = scene.Create("Sun");
        sun.transform().SetEulerAngles({60, 0, 0});  // shadows fall towards +z
        sun.AddComponent<engine::Light>().intensity = 1.0f;
        engine::GameObject& floor = scene.Create("Floor");
        auto& f = floor.AddComponent<engine::MeshRenderer>();
        f.mesh = engine::MeshBuilder::Plane(40, 40);
        f.sharedMaterial = engine::Material::Create(Color::White());
        f.neverMoves = true;
        // Not fixed in place: its shadow goes into the working map over the cache.
        engine::GameObject& block = scene.Create("Block");
        block.transform().SetPosition({0, 2, -2});
        auto& b = block.AddComponent<engine::MeshRenderer>();
        b.mesh = engine::MeshBuilder::Box({2, 2, 2});
        b.sharedMaterial = engine::Material::Create(Color::White());
    }

    engine::GraphicsQuality quality(render);
    auto draw = [&](engine::QualityChoice choice, const char* png) -> int {
        quality.Choose(choice);
        if (!visual::SaveAfterFrames(eng, render, folder / png, "gpu_memory_check")) return -1;
        visual::Screenshot shot;
        if (!shot.Load("gpu_memory_check", (folder / png).c_str())) return -1;
        return ShadowPixels(shot);
    };
    const int64_t maps = 2 * GpuMemoryLedger::TextureBytes(2048, 2048, 2);  // cache and working
    const int64_t multisampled = GpuMemoryLedger::TextureBytes(kWidth, kHeight, 8 * 4);

    const int shadowHigh = draw(engine::QualityChoice::High, "high.png");
    if (shadowHigh < 0) return 1;
    const int64_t targetsHigh = ledger->now().renderTargets;
    findings.Check(shadowHigh > 2000, "High draws the block's shadow (pixels)", shadowHigh);
    findings.Check(targetsHigh == maps + multisampled,
                   "High holds two 2048 shadow maps and a 4-sample target (MB)",
                   Megabytes(targetsHigh));

    const int shadowLow = draw(engine::QualityChoice::Low, "low.png");
    if (shadowLow < 0) return 1;
    const float lowScale = engine::QualityPreset::For(engine::QualityLevel::Low).resolutionScale;
    const int64_t picture = GpuMemoryLedger::TextureBytes(static_cast<int>(kWidth * lowScale),
                                                          static_cast<int>(kHeight * lowScale), 8);
    findings.Check(shadowLow < shadowHigh / 4, "Low draws no shadow (dark pixels)", shadowLow);
    findings.Check(ledger->now().renderTargets == picture,
                   "Low gives the shadow maps and the 4-sample target back (MB held)",
                   Megabytes(ledger->now().renderTargets));

    const int shadowAgain = draw(engine::QualityChoice::High, "high-again.png");
    if (shadowAgain < 0) return 1;
    findings.Check(ledger->now().renderTargets == targetsHigh, "High again makes them again (MB)",
                   Megabytes(ledger->now().renderTargets));
    findings.Check(shadowAgain > shadowHigh * 9 / 10 && shadowAgain < shadowHigh * 11 / 10,
                   "and draws the same shadow (pixels)", shadowAgain);
    findings.Check(ledger->peakTotal() >= targetsHigh && ledger->now().vertexBuffers > 0,
                   "the peak covers the most held; the meshes' buffers are counted (MB peak)",
                   Megabytes(ledger->peakTotal()));
    return findings.ExitStatus();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: gpu_memory_check FOLDER\n");
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    std::filesystem::create_directories(folder);
    return Run(folder);
}
