/*
 * Builds the objects that play a film back and ties them to a ReplayViewer. Camera, figures and
 * bead all hang below one root, so a single Destroy ends the stage. WatchLevelLongest uses the
 * same Build over a running level and adds the way back to the panel it hid.
 */
#include "content/replay/ReplayStage.h"

#include "content/animals/AnimalTemplates.h"
#include "engine/core/Engine.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/render/components/Camera.h"
#include "engine/render/components/MeshRenderer.h"
#include "engine/render/resources/Material.h"
#include "engine/render/tools/MeshBuilder.h"
#include "engine/util/Log.h"
#include "game/level/ShotRecorder.h"

namespace content {
namespace {

// Looks the kind up by name first. Otherwise the level number wraps round the list: with five
// entries, level 7 gives entry 2. The list must not be empty, or the modulo divides by zero.
AnimalTraits TraitsOf(const ShotReplay& replay) {
    const std::vector<AnimalTraits> all = AnimalTemplates::LevelTraits();
    for (const AnimalTraits& t : all)
        if (t.name == replay.kind) return t;
    // A kind this game does not know is drawn as its level's animal.
    const size_t level = static_cast<size_t>(replay.level) % all.size();
    return all[level];
}

// A real bullet is a centimetre across: too small to see from metres away, so the
// replay draws it as a bright bead.
engine::GameObject& BulletMark(engine::Scene& scene) {
    engine::GameObject& mark = scene.Create("ReplayBullet");
    auto& r = mark.AddComponent<engine::MeshRenderer>();
    r.mesh = engine::MeshBuilder::Sphere(0.12f, 12, 8);
    r.sharedMaterial = engine::Material::Create(engine::Color(1.0f, 0.85f, 0.2f), false);
    return mark;
}

}  // namespace

// `replay` is dereferenced here, so it must not be null; both callers test it first.
ReplayViewer& ReplayStage::Build(engine::Scene& scene, std::shared_ptr<const ShotReplay> replay) {
    engine::GameObject& stage = scene.Create("ReplayStage");
    engine::Transform* root = &stage.transform();
    engine::GameObject& eye = scene.Create("ReplayCamera");
    eye.transform().SetParent(root, false);
    auto& camera = eye.AddComponent<engine::Camera>();
    camera.fieldOfView = 60.0f;
    camera.nearClipPlane = 0.05f;
    camera.farClipPlane = 900.0f;
    camera.clearFlags = engine::CameraClearFlags::Sky;
    camera.depth = 100.0f;  // over the player's and the weapon's cameras

    auto& viewer = stage.AddComponent<ReplayViewer>();
    viewer.replay = replay;
    viewer.camera = camera;
    const engine::Template figure = AnimalTemplates::Figure(TraitsOf(*replay));
    // Figures are added in track order, so figures[t] belongs to tracks[t]. All share one
    // template, since a replay names a single kind.
    for (size_t t = 0; t < replay->tracks.size(); ++t) {
        engine::GameObject& f = engine::Instantiate(figure);
        f.transform().SetParent(root, false);
        viewer.figures.push_back(&f);
    }
    engine::GameObject& bead = BulletMark(scene);
    bead.transform().SetParent(root, false);
    viewer.bullet = bead;
    return viewer;
}

void ReplayStage::WatchLevelLongest(engine::GameObject& hud) {
    ShotRecorder* recorder = ShotRecorder::Current();
    if (!recorder || !recorder->levelLongest()) {
        engine::Log::Warn("Watch again: this level filmed no kill, so there is nothing to watch");
        return;
    }
    ReplayViewer& viewer = Build(hud.scene(), recorder->levelLongest());
    hud.SetActive(false);
    // Runs after this function has returned, so it holds Refs and tests each before use, in case
    // the stage or the panel is gone by then. The viewer sits on the stage's root, so destroying
    // its object takes the camera, figures and bead too.
    viewer.onLeave = [stage = engine::Ref<engine::GameObject>(viewer.gameObject()),
                      back = engine::Ref<engine::GameObject>(hud)] {
        if (stage) engine::Destroy(*stage);
        if (back) back->SetActive(true);
    };
}

}  // namespace content
