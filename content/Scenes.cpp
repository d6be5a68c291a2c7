#include "content/Scenes.h"

#include "content/level/HuntingScene.h"
#include "content/level/LongLivedServices.h"
#include "content/level/NextSceneLoader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"

namespace content {
namespace {

// The splash screen and the main menu are still to be built: for now each scene
// holds the long-lived services and goes straight on to the next scene, so that
// build index 2 is the hunting scene and a normal start reaches it.
void PassThrough(engine::Scene& scene, int next) {
    LongLivedServices::EnsureIn(scene);
    scene.Create("SceneFlow").AddComponent<NextSceneLoader>().buildIndex = next;
}

}  // namespace

void RegisterScenes(engine::SceneManager& scenes) {
    scenes.SetBuildList({
        {"Splash", [](engine::Scene& s) { PassThrough(s, SceneIndex::Menu); }},
        {"Menu", [](engine::Scene& s) { PassThrough(s, SceneIndex::Hunting); }},
        {HuntingScene::kName, &HuntingScene::Build},
    });
}

}  // namespace content
