#include "app/FirstScene.h"

#include "content/Scenes.h"
#include "content/replay/ReplayScene.h"
#include "content/showcase/Showcase.h"
#include "engine/core/SceneManager.h"
#include "game/menu/MainMenu.h"

namespace ridgeline {

void LoadFirstScene(engine::SceneManager& scenes, const AppOptions& options) {
    if (!options.replay.empty()) {
        // The film was read and handed to the scene before the engine started.
        scenes.SetBuildList({content::ReplayScene::Definition()});
        scenes.LoadScene(0);
        return;
    }
    if (options.showcase) {
        scenes.SetBuildList({content::Showcase::Definition()});
        scenes.LoadScene(0);
        return;
    }
    content::RegisterScenes(scenes);
    if (!options.menu && (options.level || options.weapon)) {
        // What the menu would have chosen; the hunting scene reads these.
        MainMenu::SelectedLevel = options.level.value_or(0);
        MainMenu::SelectedWeapon = options.weapon.value_or(0);
        scenes.LoadScene(content::SceneIndex::Hunting);
        return;
    }
    scenes.LoadScene(options.menu ? content::SceneIndex::Menu : content::SceneIndex::Splash);
}

}  // namespace ridgeline
