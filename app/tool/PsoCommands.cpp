#include <nlohmann/json.hpp>

#include <cstdio>
#include <string>

#include "ToolCommands.h"
#include "app/OptionChecks.h"
#include "engine/base/TextEscape.h"
#include "game/core/ProgressFile.h"

namespace tool {

using engine::TextEscape;

int PsoDecode(const std::filesystem::path& file) {
    auto json = ProgressFile::Read(file);
    if (!json) {
        std::fprintf(stderr, "ridgeline-tool: %s\n", TextEscape::ForTerminal(json.error()).c_str());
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
    // A progress record is an object of fields; the game refuses any other
    // document, so writing one would only plant a file it will not load.
    if (!nlohmann::json::parse(json, nullptr, false).is_object()) {
        std::fprintf(stderr,
                     "ridgeline-tool: --json must be a JSON object such as {\"MaxPigs\":2}; "
                     "nothing was written\n");
        return 2;
    }
    if (auto written = ProgressFile::Write(file, json); !written) {
        std::fprintf(stderr, "ridgeline-tool: %s\n",
                     TextEscape::ForTerminal(written.error()).c_str());
        return 1;
    }
    return 0;
}

}  // namespace tool
