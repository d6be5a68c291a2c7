// LoadingScreen: what the menu shows between choosing a level and the hunt's first
// frame: the level's name, a picture of its place, a hunting tip and how far the
// start has come.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/base/Sprite.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/menu/MainMenu.h"

class LoadingScreen : public engine::Component {
public:
    // --- Set by the scene builder ---
    engine::Ref<MainMenu> menu;  // the level chosen and the progress of its start
    engine::Ref<engine::Text> title;
    engine::Ref<engine::Image> picture;
    engine::Ref<engine::Text> tip;
    engine::Ref<engine::Slider> progress;
    // By level number; a level beyond them shows its number alone and no picture.
    std::vector<std::string> levelNames;
    // The picture of a level's place, asked for when that level is chosen (the
    // pictures may still be painting while the menu is up).
    std::function<engine::Sprite(int level)> pictureOf;
    std::vector<std::string> tips;  // level n shows tip n (wrapping)

    void OnEnable() override;
    // The screen is shown just before the level is chosen, so the level is read here.
    void Update() override;

private:
    void Show(int level);

    int shownLevel_ = -1;
};
