// MainMenu: the menu scene's controller. For now only the selections and flags it
// shares with the hunting scene; they live for the whole run and are never saved.
#pragma once

#include <cstdint>

#include "engine/core/Component.h"

class MainMenu : public engine::Component {
public:
    // Weapon chosen on the weapon selection: 0 or 1, the index into the holder's guns.
    static inline int32_t SelectedWeapon = 0;
    // Set by the HUD's next-level action, so the menu opens on the level selection.
    static inline bool isLevelCompleted = false;
    // Level number chosen on the level selection, from 0; the hunting scene plays it.
    static inline int32_t SelectedLevel = 0;
    // Set when a hunting level starts: the menu asks for one interstitial on its next start.
    static inline bool ShowAd = false;
    // False until the first level start of the run, which requests no interstitial.
    static inline bool showad = false;
};
