/*
 * Turns the progress record to and from JSON through its field list, and builds the run's one
 * shared copy from the authored values on first use.
 */
#include "game/core/GameData.h"

#include "engine/serialization/ObjectJson.h"

std::string GameData::ToJson() const {
    return engine::ObjectJson::Write(*this);
}

engine::Result<void> GameData::OverwriteFromJson(std::string_view json) {
    return engine::ObjectJson::Overwrite(*this, json);
}

GameData GameData::Authored() {
    GameData data;
    data.Levels.assign(kLevelCount, false);
    // Safe to index because assign has just made kLevelCount entries.
    data.Levels[0] = true;
    data.RemoveAds = false;
    data.MaxPigs = kFirstWave;
    return data;
}

std::shared_ptr<GameData> GameData::Shared() {
    static const std::shared_ptr<GameData> asset = std::make_shared<GameData>(Authored());
    return asset;
}
