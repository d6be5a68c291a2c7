/*
 * Fills a scene with hills, scattered trees and rocks, a row of crates, a sun and a lamp, and a
 * camera that circles them under the title. Height is the one source of ground level: the terrain
 * mesh samples it and the props are placed by it, so a change there moves both together. The
 * layout uses fixed formulas and no random numbers.
 */
#include "content/showcase/Showcase.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/RenderSubsystem.h"
#include "engine/render/components/Camera.h"
#include "engine/render/components/Light.h"
#include "engine/render/components/MeshRenderer.h"
#include "engine/render/tools/MeshBuilder.h"
#include "game/core/PhysicsLayersAndTags.h"

namespace content {
namespace {

using namespace engine;

constexpr int kSamples = 97;
constexpr float kCell = 2.5f;  // 240 m of terrain
// 97 samples bound 96 cells, so this is 96 * 2.5 / 2 = 120, and the terrain runs from -120 to 120
// on x and z.
constexpr float kHalf = (kSamples - 1) * kCell * 0.5f;

// Rolling hills with one ridge across the middle: smooth sums of waves, so the
// same heights come out on every machine.
float Height(float x, float z) {
    // The ridge is 14 m high along z = 30 and falls to about 5 m at z = 0 and z = 60. The waves
    // below add or take away at most 5.5 m.
    const float ridge = 14.0f * std::exp(-((z - 30.0f) * (z - 30.0f)) / 900.0f);
    return ridge + 4.0f * std::sin(x * 0.045f) * std::cos(z * 0.038f) +
           1.5f * std::sin(x * 0.13f + z * 0.07f);
}

// Orbits the middle of the terrain, a few degrees a second.
class ShowcaseCamera : public Component {
public:
    float degreesPerSecond = 4.0f;
    float radius = 70.0f;
    // Height never exceeds 14 + 4 + 1.5 = 19.5, so an eye at 22 stays above the ground all the way
    // round.
    float height = 22.0f;
    void Update() override {
        // At 4 degrees a second one full turn takes 90 seconds, whatever the frame rate.
        angle_ += degreesPerSecond * Time::deltaTime();
        const float a = angle_ * math::kDeg2Rad;
        const Vector3 eye(std::sin(a) * radius, height, -std::cos(a) * radius);
        transform().SetPosition(eye);
        // The target lies 20 m off the orbit's centre, towards the ridge, so the view closes in
        // from 90 m to 50 m, measured level, and opens again on each turn.
        transform().LookAt(Vector3(0.0f, 8.0f, 20.0f));
    }
    // Puts the camera on its orbit at once instead of leaving it where Build created it.
    void Start() override { Update(); }

private:
    float angle_ = -20.0f;
};

class ShowcaseLabel : public Component {
public:
    void OnGUI() override {
        auto* render = Engine::Current().Find<RenderSubsystem>();
        if (!render) return;
        // Worked out afresh on each call, so the title follows a change of window size.
        const Rect box = Showcase::LabelRect(Screen::width(), Screen::height());
        const float size = box.height * 0.8f;
        // A soft shadow keeps the title readable over bright sky.
        render->overlay().AddText("Ridgeline", {box.x + 3, box.y - 3, box.width, box.height}, size,
                                  Color(0, 0, 0, 0.45f), TextAnchor::MiddleLeft);
        render->overlay().AddText("Ridgeline", box, size, Color::White(), TextAnchor::MiddleLeft);
    }
};

// Grass turns dry between heights 4 and 16. Rock comes in where the normal's y drops below 0.9, a
// slope of about 26 degrees, and covers fully near 0.73, about 43 degrees. `n` must be of unit
// length for this to hold.
Color Ground(const Vector3& p, const Vector3& n) {
    const Color grass = Color::Hex(0x5E8C3A), dry = Color::Hex(0x8C9A4A),
                rock = Color::Hex(0x7A7468);
    const Color base = Color::Lerp(grass, dry, math::Clamp01((p.y - 4.0f) / 12.0f));
    return Color::Lerp(base, rock, math::Clamp01((0.9f - n.y) * 6.0f));
}

}  // namespace

// Scales by height alone, from a 720-pixel layout. At 720 the box is {40, 610, 420, 80}, its top
// 30 pixels below the screen's; at 1440 each number doubles.
Rect Showcase::LabelRect(int /*w*/, int h) {
    const float s = static_cast<float>(h) / 720.0f;
    return {40.0f * s, static_cast<float>(h) - 110.0f * s, 420.0f * s, 80.0f * s};
}

SceneDefinition Showcase::Definition() {
    return {"Showcase", &Showcase::Build};
}

void Showcase::Build(Scene& scene) {
    RenderSettings& look = Engine::Current().Get<RenderSubsystem>().SettingsFor(scene.buildIndex());
    // Back to defaults first, so nothing set earlier for this scene carries over.
    look = RenderSettings{};
    look.fog = true;
    look.fogStartDistance = 80.0f;
    look.fogEndDistance = 420.0f;
    look.ambientLight = Color(0.30f, 0.33f, 0.40f);

    GameObject& sun = scene.Create("Sun");
    sun.transform().SetEulerAngles({38.0f, -60.0f, 0.0f});
    Light& sunLight = sun.AddComponent<Light>();
    sunLight.color = Color(1.0f, 0.95f, 0.85f);
    sunLight.intensity = 1.1f;

    HeightfieldDef field;
    field.samplesX = field.samplesZ = kSamples;
    field.cellSize = kCell;
    field.heights.resize(static_cast<size_t>(kSamples) * kSamples);
    // Stored row by row along x, so sample (x, z) is at z * 97 + x. Height takes world positions:
    // sample 0 stands for -120, sample 48 for 0 and sample 96 for 120.
    for (int z = 0; z < kSamples; ++z)
        for (int x = 0; x < kSamples; ++x)
            field.heights[static_cast<size_t>(z) * kSamples + static_cast<size_t>(x)] = Height(
                static_cast<float>(x) * kCell - kHalf, static_cast<float>(z) * kCell - kHalf);
    field.colorize = [](const Vector3& p, const Vector3& n) { return Ground(p, n); };
    GameObject& terrain = scene.Create("Terrain");
    // Moves the grid's corner to (-120, -120), which puts each sample at the world position its
    // height was computed for. Without this the props would not meet the ground.
    terrain.transform().SetPosition({-kHalf, 0.0f, -kHalf});
    MeshRenderer& ground = terrain.AddComponent<MeshRenderer>();
    ground.mesh = MeshBuilder().AddHeightfield(field).Build("Terrain");
    ground.sharedMaterial = Material::Create();
    ground.isStatic = true;

    // Trees (trunk and crown in one mesh) and rocks, static so they batch.
    MeshBuilder tree;
    tree.AddCylinder(0.25f, 2.0f, 8,
                     {.transform = math::TRS({0, 1, 0}, math::kIdentity, math::kOne),
                      .color = Color::Hex(0x6B4A2B)});
    tree.AddCone(1.6f, 4.5f, 10,
                 {.transform = math::TRS({0, 4.0f, 0}, math::kIdentity, math::kOne),
                  .color = Color::Hex(0x2F5E2A)});
    MeshPtr treeMesh = tree.Build("Tree");
    MeshPtr rockMesh = MeshBuilder::Sphere(1.0f, 10, 7, Color::Hex(0x8A857C));
    MaterialPtr propMaterial = Material::Create();
    for (int i = 0; i < 60; ++i) {
        // A fixed scatter (golden-angle spiral) keeps the picture the same every run.
        const float r = 18.0f + 95.0f * std::sqrt(static_cast<float>(i) / 60.0f);
        // The radius runs from 18 to about 112. That clears the crates, which stand within 10 m of
        // the centre, and stays inside the terrain's edge at 120.
        const float a = static_cast<float>(i) * 2.39996f;
        const float x = std::cos(a) * r, z = std::sin(a) * r;
        // Every fourth prop is a rock: 15 rocks and 45 trees. The mesh choice below repeats this
        // test, so change both together.
        GameObject& prop = scene.Create(i % 4 == 0 ? "Rock" : "Tree");
        const float scale = 0.8f + 0.1f * static_cast<float>(i % 5);
        // Sunk 0.2 m so that the base shows no gap on a slope.
        prop.transform().SetPosition({x, Height(x, z) - 0.2f, z});
        prop.transform().SetLocalScale(Vector3(scale));
        // Turns each prop 37 degrees further than the last, wrapping at 360: prop 10 gets 370 -
        // 360 = 10. No two of the 60 share a heading.
        prop.transform().SetEulerAngles({0.0f, static_cast<float>(i * 37 % 360), 0.0f});
        MeshRenderer& r2 = prop.AddComponent<MeshRenderer>();
        r2.mesh = i % 4 == 0 ? rockMesh : treeMesh;
        r2.sharedMaterial = propMaterial;
        r2.isStatic = true;
    }

    // A few lit boxes near the middle, with a warm lamp among them.
    MaterialPtr crate = Material::Create(Color::Hex(0xC9A36B));
    for (int i = 0; i < 5; ++i) {
        GameObject& box = scene.Create("Crate");
        const float x = -8.0f + 4.0f * static_cast<float>(i), z = 6.0f;
        // 0.6 is half the crate's 1.2 m side, so it rests on the ground at its centre.
        box.transform().SetPosition({x, Height(x, z) + 0.6f, z});
        box.transform().SetEulerAngles({0.0f, 15.0f * static_cast<float>(i), 0.0f});
        MeshRenderer& r3 = box.AddComponent<MeshRenderer>();
        r3.mesh = MeshBuilder::Box({1.2f, 1.2f, 1.2f});
        r3.sharedMaterial = crate;
    }
    GameObject& lamp = scene.Create("Lamp");
    // The height is taken at z = 6, the crates' row, so the lamp hangs 3 m above the middle
    // crate's ground. The outermost crates are within 10 m, inside its range of 12.
    lamp.transform().SetPosition({0.0f, Height(0.0f, 6.0f) + 3.0f, 4.0f});
    Light& lampLight = lamp.AddComponent<Light>();
    lampLight.type = LightType::Point;
    lampLight.color = Color(1.0f, 0.7f, 0.4f);
    lampLight.intensity = 1.5f;
    lampLight.range = 12.0f;

    GameObject& cam = scene.Create("Main Camera");
    cam.SetTag(Tags::MainCamera);
    Camera& camera = cam.AddComponent<Camera>();
    camera.fieldOfView = 55.0f;
    // The terrain's corners are at most about 70 + 170 = 240 m from the eye, so the far plane cuts
    // nothing off.
    camera.farClipPlane = 600.0f;
    cam.AddComponent<ShowcaseCamera>();
    cam.AddComponent<ShowcaseLabel>();
}

}  // namespace content
