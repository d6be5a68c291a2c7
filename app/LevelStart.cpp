#include "app/LevelStart.h"

#include <nlohmann/json.hpp>

#include "content/Scenes.h"
#include "engine/core/Engine.h"
#include "game/menu/MainMenu.h"

namespace ridgeline {

LevelStart::LevelStart(const AppOptions& options) : options_(options) {}

void LevelStart::BeforeFrame(engine::Engine& engine) {
    if (!options_.menu || !options_.level || chosen_) return;
    if (engine.scenes().activeSceneIndex() != content::SceneIndex::Menu) return;
    MainMenu* menu = engine::FindObjectOfType<MainMenu>();
    // After its first frame, as a click would come.
    if (!menu || !menu->started()) return;
    chosen_ = true;
    menu_ = menu;
    MainMenu::SelectedWeapon = options_.weapon.value_or(0);
    menu->SelectLevel(*options_.level);
}

void LevelStart::AfterFrame(engine::Engine& engine, Clock::time_point end) {
    if (!chosen_ || afterWaitMs_) return;
    if (!waitEnded_) {
        if (menu_ && menu_->levelLoading()) waitEnded_ = end;
        return;
    }
    if (engine.scenes().activeSceneIndex() != content::SceneIndex::Hunting) return;
    // The scene is built at the end of the frame that activates it; it is playable
    // once its first frame (Start, Update, drawing) is over.
    if (!huntBuilt_) {
        huntBuilt_ = end;
        return;
    }
    afterWaitMs_ = std::chrono::duration<double, std::milli>(end - *waitEnded_).count();
    firstFrameMs_ = std::chrono::duration<double, std::milli>(end - *huntBuilt_).count();
}

void LevelStart::AddToReport(nlohmann::json& report) const {
    if (!chosen_) return;
    auto figure = [](const std::optional<double>& ms) {
        return ms ? nlohmann::json(*ms) : nlohmann::json(nullptr);
    };
    report["levelStart"] = {{"level", *options_.level},
                            {"afterWaitMs", figure(afterWaitMs_)},
                            {"firstFrameMs", figure(firstFrameMs_)}};
}

}  // namespace ridgeline
