#include <nlohmann/json.hpp>

#include <cstdio>
#include <memory>
#include <string>

#include "ToolCommands.h"
#include "app/OptionChecks.h"
#include "engine/base/TextEscape.h"
#include "game/core/GameData.h"
#include "game/core/HunterRecords.h"
#include "game/core/ProgressFile.h"

namespace tool {

using engine::TextEscape;

namespace {

// The game's persister keeps the hunter's records in "<name>_1.pso" and the progress
// record in "<name>_0.pso"; any other file is taken for a progress record.
bool IsRecordsFile(const std::filesystem::path& file) {
    const std::string suffix = "_" + std::to_string(HunterRecords::kFileIndex) + ".pso";
    const std::string name = file.filename().string();
    return name.size() > suffix.size() &&
           name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0;
}

std::unique_ptr<PersistentAsset> AssetFor(const std::filesystem::path& file) {
    if (IsRecordsFile(file)) return std::make_unique<HunterRecords>();
    return std::make_unique<GameData>(GameData::Authored());
}

const char* AssetName(const std::filesystem::path& file) {
    return IsRecordsFile(file) ? "the hunter's records" : "a progress record";
}

}  // namespace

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
    // The game reads each field with its type; a file it refuses at start-up costs the
    // player the whole file for that run.
    std::unique_ptr<PersistentAsset> asset = AssetFor(file);
    if (auto fits = asset->OverwriteFromJson(json); !fits) {
        std::fprintf(stderr, "ridgeline-tool: --json does not fit %s: %s; nothing was written\n",
                     AssetName(file), TextEscape::ForTerminal(fits.error()).c_str());
        return 1;
    }
    if (auto written = ProgressFile::Write(file, json); !written) {
        std::fprintf(stderr, "ridgeline-tool: %s\n",
                     TextEscape::ForTerminal(written.error()).c_str());
        return 1;
    }
    return 0;
}

}  // namespace tool
