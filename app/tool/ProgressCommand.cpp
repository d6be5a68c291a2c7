#include <cstdio>
#include <string>
#include <system_error>

#include "ToolCommands.h"
#include "game/core/GameData.h"
#include "game/core/PersistableSO.h"
#include "game/core/ProgressFile.h"

namespace tool {

int ProgressShow(const std::filesystem::path& dataFolder) {
    // The same start the game has: the authored asset, overwritten by the file.
    GameData data = GameData::Authored();
    const auto path = ProgressFile::PathFor(dataFolder, PersistableSO::kGamePersisterName, 0);
    std::error_code ec;
    const bool exists = std::filesystem::exists(path, ec);
    if (ec) {
        std::fprintf(stderr, "ridgeline-tool: cannot look at \"%s\": %s\n", path.c_str(),
                     ec.message().c_str());
        return 1;
    }
    if (exists) {
        auto json = ProgressFile::Read(path);
        if (!json) {
            std::fprintf(stderr, "ridgeline-tool: %s\n", json.error().c_str());
            return 1;
        }
        if (auto applied = data.OverwriteFromJson(json.value()); !applied) {
            std::fprintf(stderr, "ridgeline-tool: cannot load \"%s\": %s\n", path.c_str(),
                         applied.error().c_str());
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
