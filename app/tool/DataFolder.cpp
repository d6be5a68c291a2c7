/*
 * Lets a command go on when its data folder is a folder or does not exist, and otherwise explains
 * itself on standard error.
 */
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "app/OptionChecks.h"
#include "app/tool/ToolCommands.h"
#include "engine/base/TextEscape.h"

namespace tool {

bool UsableDataFolder(const std::filesystem::path& dataFolder) {
    std::error_code ec;
    // The error-code overloads keep a failed look-up from throwing.
    if (!std::filesystem::exists(dataFolder, ec) || std::filesystem::is_directory(dataFolder, ec))
        return true;
    std::fprintf(stderr, "ridgeline-tool: \"%s\" is not a folder; give the game's data folder\n",
                 engine::TextEscape::ForTerminal(dataFolder.string()).c_str());
    return false;
}

}  // namespace tool
