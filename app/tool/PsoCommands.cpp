#include <nlohmann/json.hpp>

#include <cstdio>
#include <string>

#include "ToolCommands.h"
#include "game/core/ProgressFile.h"

namespace tool {

int PsoDecode(const std::filesystem::path& file) {
    auto json = ProgressFile::Read(file);
    if (!json) {
        std::fprintf(stderr, "ridgeline-tool: %s\n", json.error().c_str());
        return 1;
    }
    std::printf("%s\n", json.value().c_str());
    return 0;
}

int PsoEncode(const std::filesystem::path& file, std::string_view json) {
    // Stored text must parse, or the game would refuse the whole file at start-up.
    if (!nlohmann::json::accept(json)) {
        std::fprintf(stderr, "ridgeline-tool: --json is not valid JSON; nothing was written\n");
        return 1;
    }
    if (auto written = ProgressFile::Write(file, json); !written) {
        std::fprintf(stderr, "ridgeline-tool: %s\n", written.error().c_str());
        return 1;
    }
    return 0;
}

}  // namespace tool
