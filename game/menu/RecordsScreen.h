// RecordsScreen: the hunter's records on a panel of the menu, written out afresh each
// time the panel opens.
#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/core/HunterRecords.h"

class RecordsScreen : public engine::Component {
public:
    // --- Set by the scene builder ---
    std::shared_ptr<HunterRecords> records;
    engine::Ref<engine::Text> text;
    engine::Ref<engine::Button> back;  // closes the screen

    void Awake() override;
    void OnEnable() override;
};
