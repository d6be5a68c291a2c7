#include <cstdio>
#include <string>
#include <system_error>

#include "ToolCommands.h"
#include "app/OptionChecks.h"
#include "game/core/GameData.h"
#include "game/core/PersistableSO.h"
#include "game/core/ProgressFile.h"

namespace tool {

using ridgeline::Escaped;

int ProgressShow(const std::filesystem::path& dataFolder) {
    // The same start the game has: the authored asset, overwritten by the file.
    GameData data = GameData::Authored();
    const auto path = ProgressFile::PathFor(dataFolder, PersistableSO::kGamePersisterName, 0);
    std::error_code ec;
    // A data folder that is a file can hold no progress; saying "none yet"
    // would hide that the game could never save there either.
    if (std::filesystem::exists(dataFolder, ec) && !std::filesystem::is_directory(dataFolder, ec)) {
        std::fprintf(stderr,
                     "ridgeline-tool: \"%s\" is not a folder; give the game's data folder\n",
                     Escaped(dataFolder.string()).c_str());
        return 1;
    }
    const bool exists = std::filesystem::exists(path, ec);
    if (ec) {
        std::fprintf(stderr, "ridgeline-tool: cannot look at \"%s\": %s\n",
                     Escaped(path.string()).c_str(), ec.message().c_str());
        return 1;
    }
    if (exists) {
        auto json = ProgressFile::Read(path);
        if (!json) {
            std::fprintf(stderr, "ridgeline-tool: %s\n", Escaped(json.error()).c_str());
            return 1;
        }
        if (auto applied = data.OverwriteFromJson(json.value()); !applied) {
            std::fprintf(stderr, "ridgeline-tool: cannot load \"%s\": %s\n",
                         Escaped(path.string()).c_str(), Escaped(applied.error()).c_str());
            return 1;
        }
        std::printf("progress file: %s\n", path.c_str());
    } else {
        std::printf("progress file: %s (none yet; a new game starts with these values)\n",
                    path.c_str());
    }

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
    return 0;
}

}  // namespace tool
