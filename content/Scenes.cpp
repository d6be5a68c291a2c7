/*
 * Gives the scene manager the game's scenes, each as a name and the function that builds it.
 */
#include "content/Scenes.h"

#include "content/level/HuntingScene.h"
#include "content/menu/MenuScene.h"
#include "content/replay/ReplayScene.h"
#include "content/splash/SplashScene.h"
#include "engine/core/SceneManager.h"

namespace content {

void RegisterScenes(engine::SceneManager& scenes) {
    // Order matters: an entry's place here must equal its number in SceneIndex.
    scenes.SetBuildList({
        {SplashScene::kName, &SplashScene::Build},
        {MenuScene::kName, &MenuScene::Build},
        {HuntingScene::kName, &HuntingScene::Build},
        {ReplayScene::kName, &ReplayScene::Build},
    });
}

}  // namespace content
