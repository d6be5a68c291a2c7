// Feeds arbitrary bytes to the replay reader. A refused file must say why in one
// line; an accepted one must write back to bytes that read back, and those must
// write the same bytes again (the writer's rounding settles after one pass).

#include "game/level/ShotReplay.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto replay = ShotReplay::Decode(std::span<const std::uint8_t>(data, size));
    if (!replay) {
        if (replay.error().empty() || replay.error().find('\n') != std::string::npos) std::abort();
        return 0;
    }
    const std::vector<std::uint8_t> written = replay->Encode();
    const auto again = ShotReplay::Decode(written);
    if (!again) std::abort();
    const std::vector<std::uint8_t> settled = again->Encode();
    const auto third = ShotReplay::Decode(settled);
    if (!third || third->Encode() != settled) std::abort();
    return 0;
}
