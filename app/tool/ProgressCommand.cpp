#include <cstdio>
#include <string>
#include <system_error>

#include "ToolCommands.h"
#include "app/OptionChecks.h"
#include "engine/base/TextEscape.h"
#include "game/core/GameData.h"
#include "game/core/HunterRecords.h"
#include "game/core/PersistableSO.h"
#include "game/core/ProgressFile.h"

namespace tool {

using engine::TextEscape;

namespace {

enum class Loaded { Read, Missing, Failed };

// Overwrites `asset` from file `index` of the game's persister, as the game's first
// frame does. A failure is one line on standard error.
Loaded LoadFile(const std::filesystem::path& dataFolder, std::size_t index, PersistentAsset& asset,
                std::filesystem::path& path) {
    path = ProgressFile::PathFor(dataFolder, PersistableSO::kGamePersisterName, index);
    std::error_code ec;
    const bool exists = std::filesystem::exists(path, ec);
    if (ec) {
        std::fprintf(stderr, "ridgeline-tool: cannot look at \"%s\": %s\n",
                     TextEscape::ForTerminal(path.string()).c_str(), ec.message().c_str());
        return Loaded::Failed;
    }
    if (!exists) return Loaded::Missing;
    auto json = ProgressFile::Read(path);
    if (!json) {
        std::fprintf(stderr, "ridgeline-tool: %s\n", TextEscape::ForTerminal(json.error()).c_str());
        return Loaded::Failed;
    }
    if (auto applied = asset.OverwriteFromJson(json.value()); !applied) {
        std::fprintf(stderr, "ridgeline-tool: cannot load \"%s\": %s\n",
                     TextEscape::ForTerminal(path.string()).c_str(),
                     TextEscape::ForTerminal(applied.error()).c_str());
        return Loaded::Failed;
    }
    return Loaded::Read;
}

// A data folder from before the records has no records file; the game starts such a
// hunter with empty records.
int ShowRecords(const std::filesystem::path& dataFolder) {
    HunterRecords records;
    std::filesystem::path path;
    const Loaded loaded = LoadFile(dataFolder, HunterRecords::kFileIndex, records, path);
    if (loaded == Loaded::Failed) return 1;
    std::printf("records file: %s%s\n", TextEscape::ForTerminal(path.string()).c_str(),
                loaded == Loaded::Missing ? " (none yet)" : "");
    // The kinds of animal come from the file.
    for (const std::string& line : records.Describe())
        std::printf("%s\n", TextEscape::ForTerminal(line).c_str());
    return 0;
}

}  // namespace

RecordsRead ReadHunterRecords(const std::filesystem::path& dataFolder, HunterRecords& records,
                              std::string& why) {
    std::filesystem::path path;
    switch (LoadFile(dataFolder, HunterRecords::kFileIndex, records, path)) {
        case Loaded::Read:
            return RecordsRead::Read;
        case Loaded::Missing:
            return RecordsRead::Missing;
        case Loaded::Failed:
            break;
    }
    why = engine::TextEscape::ForTerminal(path.string()) + " is damaged or unreadable";
    return RecordsRead::Failed;
}

int ProgressShow(const std::filesystem::path& dataFolder) {
    // The same start the game has: the authored asset, overwritten by the file.
    GameData data = GameData::Authored();
    if (!UsableDataFolder(dataFolder)) return 1;
    std::filesystem::path path;
    const Loaded loaded = LoadFile(dataFolder, 0, data, path);
    if (loaded == Loaded::Failed) return 1;
    // Every echoed value is escaped as the command line's are: a folder name may hold
    // a newline or a terminal's escape sequence.
    const std::string shown = TextEscape::ForTerminal(path.string());
    if (loaded == Loaded::Read)
        std::printf("progress file: %s\n", shown.c_str());
    else
        std::printf("progress file: %s (none yet; a new game starts with these values)\n",
                    shown.c_str());

    std::string unlocked;
    int count = 0;
    for (std::size_t i = 0; i < data.Levels.size(); ++i) {
        if (!data.Levels[i]) continue;
        if (count++ > 0) unlocked += ", ";
        unlocked += std::to_string(i);
    }
    if (count == 0) unlocked = "none";
    std::printf("levels unlocked: %s (%d of %zu)\n", unlocked.c_str(), count, data.Levels.size());
    std::printf("wave size: %d\n", static_cast<int>(data.MaxPigs));
    std::printf("ads off: %s\n", data.RemoveAds ? "yes" : "no");
    return ShowRecords(dataFolder);
}

}  // namespace tool
