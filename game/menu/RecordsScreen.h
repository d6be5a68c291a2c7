// RecordsScreen: the hunter's records on a screen of the menu: shots, accuracy, head
// shots, the longest kill with its animal, and the kills of every kind of animal,
// written out afresh each time the screen opens.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/HunterRecords.h"
#include "game/level/ShotReplay.h"

class RecordsScreen : public engine::Component {
public:
    // One animal's line: its picture and how many were taken.
    struct KindRow {
        std::string kind;  // as the records name it, e.g. "Lion"
        engine::Ref<engine::Text> count;
        engine::Ref<engine::Image> icon;  // dimmed while none was taken
    };

    // --- Set by the scene builder ---
    std::shared_ptr<HunterRecords> records;
    engine::Ref<engine::Text> shots;
    engine::Ref<engine::Text> accuracy;  // "62%  (74 hits)"
    engine::Ref<engine::Text> headShots;
    engine::Ref<engine::Text> longestKill;  // "388 m  Lion", "-" before the first kill
    engine::Ref<engine::Text> totalKills;
    std::vector<KindRow> kinds;        // every animal of the game, in the order shown
    engine::Ref<engine::Button> back;  // closes the screen
    // "Watch again": the longest kill ever, from the data folder's replay file; shut
    // while there is none that plays. Leaving the film comes back to this screen.
    engine::Ref<engine::Button> watchAgain;

    void Awake() override;
    void OnEnable() override;
    // Set while a film opened from here plays: the menu opens this screen again.
    static inline bool reopen = false;

private:
    std::shared_ptr<const ShotReplay> longestFilm_;
};
