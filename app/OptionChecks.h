// OptionChecks: the number checks and error lines both executables share on top of CLI11.
#pragma once

#include <CLI/CLI.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ridgeline {

// Checks the text before CLI11 converts it, so that the message says what is
// wrong in our words ("'12x' is not a whole number", "-3 is below the minimum 0")
// and a leading '+' is accepted. Bounds are inclusive.
CLI::Validator WholeNumber(std::int64_t min, std::optional<std::int64_t> max = std::nullopt);
CLI::Validator Number(double min, std::optional<double> max = std::nullopt);
// One of `choices`, exactly: "'loud' is not one of error, warn, info, debug".
CLI::Validator OneOf(std::vector<std::string> choices);

// " (0 to 6)", " (at least 0)": the bounds as the usage shows them after the help line.
std::string BoundsText(double min, std::optional<double> max);

// Parses argv with `app` (extras allowed, then refused here so the message can
// name the first one) and returns the one-line reason it failed, or nothing.
std::optional<std::string> ParseOptions(CLI::App& app, int argc, const char* const* argv);

}  // namespace ridgeline
