// Feeds arbitrary text to the object JSON overwrite of the game's two persisted
// assets, the progress record and the hunter's records, each starting from the values
// it ships with. A refused text must leave the asset exactly as it was; an accepted
// one must write back to a text that reads to the same asset.

#include "game/core/GameData.h"
#include "game/core/HunterRecords.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

// `fresh` makes the asset a new run starts from; `blank` one that shares nothing with
// it, so the written text alone must carry every value.
template <class Asset, class Fresh, class Blank>
void Check(std::string_view text, Fresh fresh, Blank blank) {
    Asset asset = fresh();
    const std::string before = asset.ToJson();
    const auto result = asset.OverwriteFromJson(text);
    if (!result) {
        if (asset.ToJson() != before) std::abort();  // all or nothing
        if (result.error().empty() || result.error().find('\n') != std::string::npos)
            std::abort();  // one line that says what is wrong
        return;
    }
    const std::string written = asset.ToJson();
    Asset again = blank();
    if (!again.OverwriteFromJson(written)) std::abort();
    if (again.ToJson() != written) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    Check<GameData>(
        text, [] { return GameData::Authored(); },
        [] {
            GameData blank = GameData::Authored();
            blank.Levels.clear();
            return blank;
        });
    Check<HunterRecords>(
        text, [] { return HunterRecords{}; },
        [] {
            HunterRecords blank;
            blank.Shots = blank.Hits = blank.HeadShots = -1;
            blank.LongestKill = -1.0f;
            blank.Kills = {{"x", -1}};
            return blank;
        });
    return 0;
}
