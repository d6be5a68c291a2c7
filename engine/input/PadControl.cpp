/*
 * Converts controls to settings names and back through one table indexed by the enum's value, so
 * the two directions cannot disagree.
 */
#include "engine/input/PadControl.h"

#include <array>

namespace engine {
namespace {
// Order must match PadControl: "dpup" sits at index 11, the value of DPadUp. Too many names fail
// to compile, but a missing one leaves an empty last entry that an empty name would match.
constexpr std::array<std::string_view, kPadControls> kNames = {"a",
                                                               "b",
                                                               "x",
                                                               "y",
                                                               "back",
                                                               "guide",
                                                               "start",
                                                               "leftstick",
                                                               "rightstick",
                                                               "leftshoulder",
                                                               "rightshoulder",
                                                               "dpup",
                                                               "dpdown",
                                                               "dpleft",
                                                               "dpright",
                                                               "lefttrigger",
                                                               "righttrigger"};
}  // namespace

std::optional<PadControl> PadControlFromName(std::string_view name) {
    // The comparison is exact and case-sensitive, so "A" finds nothing.
    for (size_t i = 0; i < kNames.size(); ++i)
        if (kNames[i] == name) return static_cast<PadControl>(i);
    return std::nullopt;
}

std::string_view PadControlName(PadControl control) {
    const auto i = static_cast<size_t>(control);
    // Count (17) or a larger cast value gives an empty view; other results view string literals
    // and never dangle.
    return i < kNames.size() ? kNames[i] : std::string_view{};
}

}  // namespace engine
