// ShotReplayFile: the longest kill ever, kept in the data folder as one replay file.
// Written whole and atomically, so a crash leaves the old shot or the new one; a file
// that cannot be read is reported in one line and left where it is.
#pragma once

#include <filesystem>

#include "engine/base/Result.h"
#include "game/level/ShotReplay.h"

class ShotReplayFile {
public:
    static constexpr const char* kFileName = "longest-kill.replay";
    static std::filesystem::path In(const std::filesystem::path& dataFolder) {
        return dataFolder / kFileName;
    }
    static engine::Result<void> Save(const std::filesystem::path& path, const ShotReplay& replay);
    static engine::Result<ShotReplay> Load(const std::filesystem::path& path);
};
