/*
 * Polls MainMenu each frame: a changed SelectedLevel rewrites title, picture and tip, and the bar
 * is redrawn only when the load progress has moved.
 */
#include "game/menu/LoadingScreen.h"

#include <cstddef>
#include <string>

void LoadingScreen::OnEnable() {
    // No level is numbered -1, so the first Update after opening calls Show even if the same level
    // is chosen again.
    shownLevel_ = -1;
    if (progress) {
        progress->SetValueWithoutNotify(0.0f);
        progress->UpdateVisuals();
    }
}

void LoadingScreen::Update() {
    if (MainMenu::SelectedLevel != shownLevel_) Show(MainMenu::SelectedLevel);
    if (progress && menu) {
        const float p = menu->loadProgress();
        if (p != progress->value()) {
            progress->SetValueWithoutNotify(p);
            progress->UpdateVisuals();
        }
    }
}

void LoadingScreen::Show(int level) {
    shownLevel_ = level;
    const auto i = static_cast<std::size_t>(level);
    const bool known = level >= 0 && i < levelNames.size();
    if (title)
        title->text = "Level " + std::to_string(level + 1) + (known ? ": " + levelNames[i] : "");
    if (picture) {
        const engine::Sprite drawn = known && pictureOf ? pictureOf(level) : engine::Sprite{};
        picture->gameObject().SetActive(static_cast<bool>(drawn));
        if (drawn) picture->sprite = drawn;
    }
    // With 4 tips, level 5 shows tip 5 % 4 = 1.
    if (tip && !tips.empty()) tip->text = level >= 0 ? tips[i % tips.size()] : "";
}
