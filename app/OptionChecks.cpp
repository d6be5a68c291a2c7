/*
 * Turns command-line text into an accepted value or a one-line reason for refusing it. The
 * validators follow CLI11's convention: an empty string accepts, other text is the error. The
 * numeric ones also rewrite the argument in place, so what CLI11 converts afterwards has no
 * leading plus. ParseOptions runs the parse and reduces an exception or the first leftover
 * argument to one message, escaped for the terminal.
 */
#include "app/OptionChecks.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <vector>

#include "engine/base/TextEscape.h"

namespace ridgeline {
namespace {

std::string NumberText(double value) {
    char buffer[64];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, ec == std::errc() ? end : buffer);
}

// "+3" means 3; "+-3" stays malformed.
std::string_view WithoutPlus(std::string_view text) {
    // std::from_chars takes a minus but refuses a plus, so the plus has to go first. A lone "+" is
    // kept and fails later as malformed.
    if (text.size() > 1 && text[0] == '+' && text[1] != '-') text.remove_prefix(1);
    return text;
}

std::string Quoted(const std::string& text) {
    return "'" + text + "'";
}

// Empty when the value is within bounds. A NaN would pass both comparisons, so the caller has to
// refuse it beforehand.
std::string BoundsMessage(const std::string& text, double value, double min,
                          std::optional<double> max) {
    if (value < min) return text + " is below the minimum " + NumberText(min);
    if (max && value > *max) return text + " is above the maximum " + NumberText(*max);
    return {};
}

}  // namespace

CLI::Validator WholeNumber(std::int64_t min, std::optional<std::int64_t> max) {
    // Held as a double so that whole numbers and fractions share BoundsMessage.
    const std::optional<double> maxNumber =
        max ? std::optional<double>(static_cast<double>(*max)) : std::nullopt;
    return CLI::Validator(
        [min, maxNumber](std::string& text) -> std::string {
            const std::string_view digits = WithoutPlus(text);
            std::int64_t value = 0;
            const auto [stop, ec] =
                std::from_chars(digits.data(), digits.data() + digits.size(), value);
            // The stop position catches trailing text: "12x" parses as 12 but stops at the x.
            if (digits.empty() || ec == std::errc::invalid_argument ||
                stop != digits.data() + digits.size())
                return Quoted(text) + " is not a whole number";
            // Twenty nines in a row are all digits, so they pass the test above and are refused
            // here because they do not fit 64 bits.
            if (ec == std::errc::result_out_of_range) return Quoted(text) + " is out of range";
            std::string message = BoundsMessage(text, static_cast<double>(value),
                                                static_cast<double>(min), maxNumber);
            // Rewritten only once accepted, so that a message quotes the text as it was typed.
            if (message.empty()) text = std::string(digits);
            return message;
        },
        // The bounds are part of the help line already.
        "");
}

CLI::Validator Number(double min, std::optional<double> max) {
    return CLI::Validator(
        [min, max](std::string& text) -> std::string {
            const std::string_view digits = WithoutPlus(text);
            double value = 0.0;
            const auto [stop, ec] = std::from_chars(digits.data(), digits.data() + digits.size(),
                                                    value, std::chars_format::general);
            // from_chars also reads "inf" and "nan", hence the finite test. An overflow such as
            // 1e999 gets this same message, unlike in WholeNumber.
            if (digits.empty() || ec != std::errc() || stop != digits.data() + digits.size() ||
                !std::isfinite(value))
                return Quoted(text) + " is not a number";
            std::string message = BoundsMessage(text, value, min, max);
            if (message.empty()) text = std::string(digits);
            return message;
        },
        "");
}

CLI::Validator OneOf(std::vector<std::string> choices) {
    // The lambda owns the list, since the validator outlives this call.
    return CLI::Validator(
        [choices = std::move(choices)](std::string& text) -> std::string {
            for (const std::string& choice : choices)
                if (text == choice) return {};
            std::string list;
            for (const std::string& choice : choices) list += (list.empty() ? "" : ", ") + choice;
            return Quoted(text) + " is not one of " + list;
        },
        "");
}

std::string BoundsText(double min, std::optional<double> max) {
    if (max) return " (" + NumberText(min) + " to " + NumberText(*max) + ")";
    return " (at least " + NumberText(min) + ")";
}

std::optional<std::string> ParseOptions(CLI::App& app, int argc, const char* const* argv) {
    // Otherwise CLI11 would throw on an unknown argument before the first one could be picked out
    // below.
    app.allow_extras();
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        // CLI11 names a flag given "=value" without its dashes; say it as we say the rest.
        const std::string text = error.what();
        const std::string_view override = " was given a disallowed flag override";
        // "menu was given a disallowed flag override" becomes "--menu takes no value". The strict
        // comparison makes sure that a name is left in front of the suffix.
        if (text.size() > override.size() &&
            text.compare(text.size() - override.size(), override.size(), override) == 0)
            return "--" +
                   engine::TextEscape::ForTerminal(text.substr(0, text.size() - override.size())) +
                   " takes no value";
        return engine::TextEscape::ForTerminal(text);
    }
    // The first argument nobody took is the one to name.
    const std::vector<std::string> extras = app.remaining(true);
    if (extras.empty()) return std::nullopt;
    const std::string& first = extras.front();
    // A lone "-" is treated as a plain argument, not as an option.
    if (first.size() > 1 && first[0] == '-') {
        // "--foo=3" is named as "--foo"; without an equals sign find returns npos and the whole
        // argument is kept.
        const std::string name = first.substr(0, first.find('='));
        return "unknown option '" + engine::TextEscape::ForTerminal(name) + "'";
    }
    return "unexpected argument '" + engine::TextEscape::ForTerminal(first) + "'";
}

}  // namespace ridgeline
