/*
 * Joins the described records into one text, one per line, whenever the object is enabled; the
 * back button, wired in Awake, plays a click and hides the object.
 */
#include "game/menu/RecordsScreen.h"

#include <string>

#include "engine/core/GameObject.h"
#include "game/core/AudioManager.h"

void RecordsScreen::Awake() {
    if (!back) return;
    back->onClick.AddListener(this, [this] {
        if (AudioManager::instance)
            AudioManager::instance->PlaySingleSFX(AudioManager::instance->Click, 1.0f);
        gameObject().SetActive(false);
    });
}

void RecordsScreen::OnEnable() {
    if (!text || !records) return;
    std::string lines;
    for (const std::string& line : records->Describe()) lines += line + "\n";
    text->text = lines;
}
