#include "content/replay/ReplayScene.h"

#include "content/animals/AnimalTemplates.h"
#include "content/level/Daylight.h"
#include "content/level/LayerMatrix.h"
#include "content/level/Place.h"
#include "content/level/Scenery.h"
#include "content/level/Terrain.h"
#include "content/level/TerrainShape.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/render/components/Camera.h"
#include "engine/render/components/MeshRenderer.h"
#include "engine/render/resources/Material.h"
#include "engine/render/tools/MeshBuilder.h"
#include "game/core/PhysicsLayersAndTags.h"
#include "game/level/ReplayViewer.h"

namespace content {
namespace {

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

void ReplayScene::Show(std::shared_ptr<const ShotReplay> replay, std::function<void()> onLeave,
                       float holdAt) {
    ReplayViewer::Queue({std::move(replay), std::move(onLeave), holdAt});
}

engine::SceneDefinition ReplayScene::Definition() {
    return {kName, &ReplayScene::Build};
}

void ReplayScene::Build(engine::Scene& scene) {
    const ReplayViewer::Queued& film = ReplayViewer::queued();
    const std::shared_ptr<const ShotReplay> replay = film.replay;
    if (!replay) return;
    LayerMatrix::Apply();
    const TerrainShape land(Place::For(replay->level));
    Daylight::Create(scene, land.place());
    Terrain::Create(scene, land);
    Scenery::Create(scene, land);

    engine::GameObject& eye = scene.Create("Main Camera");
    eye.SetTag(Tags::MainCamera);
    auto& camera = eye.AddComponent<engine::Camera>();
    camera.fieldOfView = 60.0f;
    camera.nearClipPlane = 0.05f;
    camera.farClipPlane = 900.0f;
    camera.clearFlags = engine::CameraClearFlags::Sky;

    auto& viewer = scene.Create("ReplayViewer").AddComponent<ReplayViewer>();
    viewer.replay = replay;
    viewer.camera = camera;
    viewer.onLeave = film.onLeave;
    if (film.holdAt >= 0.0f) {
        viewer.startAt = film.holdAt;
        viewer.playing = false;
    }
    const engine::Template figure = AnimalTemplates::Figure(TraitsOf(*replay));
    for (size_t t = 0; t < replay->tracks.size(); ++t)
        viewer.figures.push_back(&engine::Instantiate(figure));
    viewer.bullet = BulletMark(scene);
}

}  // namespace content
