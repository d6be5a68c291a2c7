// Draws a world camera and a second camera over it that only clears the depth (a
// weapon over the world), in a real window: the second camera's meshes must show
// over world meshes nearer than they are, a world wall must hide what the world
// has behind it, and a blended world pane must tint the wall but never the second
// camera's mesh. Prints each finding; exit 1 on a failure. Argument: the folder
// for the screenshot.
#include <cstdio>
#include <filesystem>
#include <memory>

#define VISUAL_ENGINE_DECODER
#include "Screenshot.h"
#include "WindowRenderer.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/RenderSubsystem.h"
#include "engine/render/components/Camera.h"
#include "engine/render/components/MeshRenderer.h"
#include "engine/render/tools/MeshBuilder.h"

namespace {

using engine::Color;
using engine::Vector3;

constexpr int kWorldLayer = 0, kWeaponLayer = 5;

void Box(engine::Scene& scene, const char* name, int layer, const Vector3& at, const Vector3& size,
         const Color& color, bool transparent = false) {
    engine::GameObject& go = scene.Create(name);
    go.SetLayer(layer);
    go.transform().SetPosition(at);
    auto& r = go.AddComponent<engine::MeshRenderer>();
    r.mesh = engine::MeshBuilder::Box(size);
    auto material = engine::Material::Create(color, false);
    material->transparent = transparent;
    r.sharedMaterial = material;
}

int Render(const std::filesystem::path& folder) {
    engine::Engine eng;
    engine::RenderSubsystem* opened =
        visual::OpenWindowRenderer(eng, 640, 360, "camera_stack_check");
    if (!opened) return 1;
    engine::RenderSubsystem& render = *opened;
    render.activeSettings().fog = false;
    render.activeSettings().shadows = false;
    engine::Scene& scene = eng.scenes().activeScene();
    {
        engine::World::BuildScope build(eng.world());
        engine::GameObject& world = scene.Create("WorldCamera");
        world.SetTag("MainCamera");
        auto& w = world.AddComponent<engine::Camera>();
        w.clearFlags = engine::CameraClearFlags::SolidColor;
        w.backgroundColor = Color::Black();
        w.cullingMask = 1u << kWorldLayer;
        w.depth = 0.0f;
        engine::GameObject& weapon = scene.Create("WeaponCamera");
        auto& v = weapon.AddComponent<engine::Camera>();
        v.clearFlags = engine::CameraClearFlags::DepthOnly;
        v.cullingMask = 1u << kWeaponLayer;
        v.depth = 1.0f;
        // Looking down +z from the origin. The world: a red wall 2 m off over the
        // whole view, a white box 4 m off behind it, and a blue pane 1.5 m off over
        // the left half. The weapon: a green box 3 m off in the middle, farther than
        // the wall and the pane.
        Box(scene, "Wall", kWorldLayer, {0, 0, 2}, {20, 20, 0.1f}, Color::Red());
        Box(scene, "Hidden", kWorldLayer, {0, 0, 4}, {20, 20, 0.1f}, Color::White());
        Box(scene, "Pane", kWorldLayer, {-5, 0, 1.5f}, {10, 20, 0.05f}, Color(0, 0, 1, 0.5f), true);
        Box(scene, "Weapon", kWeaponLayer, {0, 0, 3}, {1, 1, 0.2f}, Color::Green());
    }
    if (!visual::SaveAfterFrames(eng, render, folder / "stack.png", "camera_stack_check")) return 1;
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: camera_stack_check FOLDER\n");
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    std::filesystem::create_directories(folder);
    if (const int status = Render(folder); status != 0) return status;
    visual::Screenshot shot;
    if (!shot.Load("camera_stack_check", (folder / "stack.png").c_str())) return 1;
    visual::Findings findings;
    findings.Check(shot.width() == 640 && shot.height() == 360,
                   "the frame has the window's size (width)", shot.width());
    if (shot.width() != 640 || shot.height() != 360) return 1;
    const auto middle = shot.At(320, 180), left = shot.At(100, 180), right = shot.At(540, 180);
    // The weapon box spans about 0.33 of the view's height at 3 m; just left of the
    // middle it also lies behind the pane.
    const auto underPane = shot.At(300, 180);
    findings.Check(middle.g > 0.8f && middle.r < 0.2f && middle.b < 0.2f,
                   "the second camera's box shows over the nearer world wall (green)", middle.g);
    findings.Check(underPane.g > 0.8f && underPane.b < 0.2f,
                   "the world's blended pane does not tint the second camera's box (blue)",
                   underPane.b);
    findings.Check(right.r > 0.8f && right.g < 0.2f && right.b < 0.2f,
                   "the world wall hides what the world has behind it (red)", right.r);
    findings.Check(left.r > 0.3f && left.r < 0.7f && left.b > 0.3f && left.b < 0.7f,
                   "the blended pane tints the wall behind it (red, blue)", left.b);
    return findings.ExitStatus();
}
