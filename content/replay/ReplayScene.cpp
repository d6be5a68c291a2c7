/*
 * Passes a filmed shot from whoever asks for it into a scene built later. Show queues the film in
 * ReplayViewer, and Build takes it from there, so Show has to run first. Build then lays the land
 * and light of the shot's level and sets a ReplayStage on them.
 */
#include "content/replay/ReplayScene.h"

#include "content/level/Daylight.h"
#include "content/level/LayerMatrix.h"
#include "content/level/Place.h"
#include "content/level/Scenery.h"
#include "content/level/Terrain.h"
#include "content/level/TerrainShape.h"
#include "content/replay/ReplayStage.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "game/core/PhysicsLayersAndTags.h"
#include "game/level/ReplayViewer.h"

namespace content {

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
    // With no film queued the scene stays empty, without even a camera.
    if (!replay) return;
    LayerMatrix::Apply();
    const TerrainShape land(Place::For(replay->level));
    Daylight::Create(scene, land.place());
    Terrain::Create(scene, land);
    Scenery::Create(scene, land);

    ReplayViewer& viewer = ReplayStage::Build(scene, replay);
    // Tagged here and not in ReplayStage, which also builds over a running level.
    if (viewer.camera) viewer.camera->gameObject().SetTag(Tags::MainCamera);
    viewer.onLeave = film.onLeave;
    if (film.holdAt >= 0.0f) {
        viewer.startAt = film.holdAt;
        viewer.playing = false;
    }
}

}  // namespace content
