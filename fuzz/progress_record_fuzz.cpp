// Feeds arbitrary text to the object JSON overwrite of the game's progress
// record, starting from the values the record ships with. A refused text must
// leave the record exactly as it was; an accepted one must write back to a text
// that reads to the same record.

#include "game/core/GameData.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    GameData record = GameData::Authored();
    const std::string before = record.ToJson();
    const auto result = record.OverwriteFromJson(text);
    if (!result) {
        if (record.ToJson() != before) std::abort();  // all or nothing
        if (result.error().empty() || result.error().find('\n') != std::string::npos)
            std::abort();  // one line that says what is wrong
        return 0;
    }
    const std::string written = record.ToJson();
    GameData again = GameData::Authored();
    again.Levels.clear();
    if (!again.OverwriteFromJson(written)) std::abort();
    if (again.ToJson() != written) std::abort();
    return 0;
}
