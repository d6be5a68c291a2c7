// Draws a grey floor in a real window, first in ambient light only and then with a
// warm lamp over its left half and a spot aimed at its right half, and compares the
// two frames: the renderer switches to its program with local lights while one
// shines, and each light must brighten its own patch and no other. Prints each
// finding; exit 1 on a failure. Argument: the folder for the two screenshots.
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#define VISUAL_ENGINE_DECODER
#include "Screenshot.h"
#include "WindowRenderer.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/RenderSubsystem.h"
#include "engine/render/components/Camera.h"
#include "engine/render/components/Light.h"
#include "engine/render/components/MeshRenderer.h"
#include "engine/render/tools/MeshBuilder.h"

namespace {

using engine::Color;
using engine::Vector3;

// Mean luminance of a square of the frame around (x, y), top-left origin.
float Mean(const visual::Screenshot& shot, int x, int y, int half = 12) {
    float sum = 0.0f;
    int n = 0;
    for (int py = y - half; py < y + half; ++py)
        for (int px = x - half; px < x + half; ++px, ++n) sum += shot.At(px, py).luminance();
    return sum / static_cast<float>(n);
}

int Render(const std::filesystem::path& folder) {
    engine::Engine eng;
    engine::RenderSubsystem* opened = visual::OpenWindowRenderer(eng, 640, 360, "lights_check");
    if (!opened) return 1;
    engine::RenderSubsystem& render = *opened;
    engine::RenderSettings& settings = render.activeSettings();
    settings.fog = false;
    settings.shadows = false;
    settings.ambientLight = Color(0.25f, 0.25f, 0.25f);
    engine::Scene& scene = eng.scenes().activeScene();
    {
        engine::World::BuildScope build(eng.world());
        engine::GameObject& cam = scene.Create("Camera");
        cam.SetTag("MainCamera");
        cam.transform().SetPosition({0, 12, 0});
        cam.transform().SetEulerAngles({90, 0, 0});  // straight down, +x to the right
        auto& c = cam.AddComponent<engine::Camera>();
        c.clearFlags = engine::CameraClearFlags::SolidColor;
        c.backgroundColor = Color::Black();
        engine::GameObject& floor = scene.Create("Floor");
        auto& r = floor.AddComponent<engine::MeshRenderer>();
        // Lit per vertex: finely divided, so a lamp's pool of light has a shape.
        r.mesh = engine::MeshBuilder::Plane(40, 40, 64);
        r.sharedMaterial = engine::Material::Create(Color::Gray());
    }
    if (!visual::SaveAfterFrames(eng, render, folder / "ambient.png", "lights_check")) return 1;
    {
        engine::World::BuildScope build(eng.world());
        engine::GameObject& lamp = scene.Create("Lamp");
        lamp.transform().SetPosition({-6, 2, 0});
        auto& point = lamp.AddComponent<engine::Light>();
        point.type = engine::LightType::Point;
        point.color = Color(1.0f, 0.8f, 0.5f);
        point.intensity = 2.0f;
        point.range = 5.0f;
        engine::GameObject& spot = scene.Create("Spot");
        spot.transform().SetPosition({6, 6, 0});
        spot.transform().SetEulerAngles({90, 0, 0});  // shining straight down
        auto& cone = spot.AddComponent<engine::Light>();
        cone.type = engine::LightType::Spot;
        cone.spotAngle = 30.0f;
        cone.intensity = 2.0f;
        cone.range = 12.0f;
    }
    if (!visual::SaveAfterFrames(eng, render, folder / "lit.png", "lights_check")) return 1;
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: lights_check FOLDER\n");
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    std::filesystem::create_directories(folder);
    if (const int status = Render(folder); status != 0) return status;
    visual::Screenshot ambient, lit;
    if (!ambient.Load("lights_check", (folder / "ambient.png").c_str()) ||
        !lit.Load("lights_check", (folder / "lit.png").c_str()))
        return 1;
    visual::Findings findings;
    const bool sized = ambient.width() == 640 && ambient.height() == 360 && lit.width() == 640 &&
                       lit.height() == 360;
    findings.Check(sized, "both frames have the window's size (width)", lit.width());
    if (!sized) return 1;
    // From 12 m up a 60 degree view spans 13.9 m, 26 pixels a metre; the lamp sits 6 m left of the
    // centre, the spot 6 m right of it, the corners are out of both lights' reach.
    const int cx = 320, cy = 180;
    const int lampX = cx - 6 * 360 / 14, spotX = cx + 6 * 360 / 14;
    const float floor = Mean(ambient, cx, cy);
    findings.Check(floor > 0.05f && floor < 0.5f,
                   "ambient light alone shows a dim floor (luminance)", floor);
    const float underLamp = Mean(lit, lampX, cy), underSpot = Mean(lit, spotX, cy);
    findings.Check(underLamp > Mean(ambient, lampX, cy) + 0.15f,
                   "the lamp brightens the floor under it (luminance)", underLamp);
    findings.Check(underSpot > Mean(ambient, spotX, cy) + 0.15f,
                   "the spot brightens the floor it points at (luminance)", underSpot);
    findings.Check(lit.At(lampX, cy).r > lit.At(lampX, cy).b + 0.1f,
                   "the lamp's light is warm (red above blue)", lit.At(lampX, cy).r);
    const float corner = Mean(lit, 30, 30), cornerBefore = Mean(ambient, 30, 30);
    findings.Check(corner < cornerBefore + 0.02f,
                   "a corner out of reach stays as it was (luminance)", corner);
    return findings.ExitStatus();
}
