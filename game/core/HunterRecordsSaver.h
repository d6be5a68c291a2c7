// HunterRecordsSaver: saves what a level added to the hunter's records when the
// level's scene goes (home, restart, next, a continue after a rewarded video, quit).
// Only a completed level saves progress, and a hunter's shots in a failed or left
// level count too.
#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "game/core/HunterRecords.h"

class HunterRecordsSaver : public engine::Component {
public:
    std::shared_ptr<HunterRecords> records;  // set by the scene builder

    void OnDestroy() override;

    // Writes the records' file if anything changed since the last save.
    static void SaveIfChanged(HunterRecords& records);
};
