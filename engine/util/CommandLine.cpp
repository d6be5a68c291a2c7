/*
 * Turns an argument list into typed values, guided by the options declared through Add. Parse
 * walks the list from left to right, splits each argument into name and value, looks the name up
 * with FindOption and hands the text to Store, which converts it, checks the bounds and files it
 * in values_ under the bare option name. The typed getters consult both the declaration and the
 * stored value, so options have to be added before Parse runs. Parse stops at the first error, and
 * values stored before it stay readable.
 */
#include "engine/util/CommandLine.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <sstream>

namespace engine {

namespace {

std::string Display(std::string_view name) {
    return "--" + std::string(name);
}

// Gives the shortest text that reads back as the same double, so a bound of 8 prints as "8" and
// not "8.000000". A failed conversion gives an empty string.
std::string NumberText(double value) {
    char buffer[64];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, ec == std::errc() ? end : buffer);
}

std::string BoundsText(const CommandLine::Option& option) {
    if (option.min && option.max)
        return " (" + NumberText(*option.min) + " to " + NumberText(*option.max) + ")";
    if (option.min) return " (at least " + NumberText(*option.min) + ")";
    if (option.max) return " (at most " + NumberText(*option.max) + ")";
    return "";
}

}  // namespace

CommandLine& CommandLine::Add(Option option) {
    // Names are kept bare, so "--frames" and "frames" declare the same option. The lookups do not
    // strip dashes and need the bare form.
    if (option.name.rfind("--", 0) == 0) option.name.erase(0, 2);
    if (option.kind != Kind::Flag && option.valueName.empty())
        option.valueName = option.kind == Kind::String ? "TEXT" : "N";
    // A redeclared option keeps its place in the list, and so its line in the usage text.
    auto it = std::find_if(options_.begin(), options_.end(),
                           [&](const Option& o) { return o.name == option.name; });
    if (it != options_.end()) {
        *it = std::move(option);
    } else {
        options_.push_back(std::move(option));
    }
    return *this;
}

// The pointer leads into options_, so a later Add can invalidate it.
const CommandLine::Option* CommandLine::FindOption(std::string_view name) const {
    for (const Option& option : options_)
        if (option.name == name) return &option;
    return nullptr;
}

Result<void> CommandLine::Parse(int argc, const char* const* argv) {
    std::vector<std::string> arguments;
    // A null entry becomes an empty argument, which is then refused unless it follows an option
    // that takes a value. With argc 0 or 1 the list is empty and parsing succeeds.
    for (int i = 1; i < argc; ++i) arguments.emplace_back(argv[i] ? argv[i] : "");
    return Parse(arguments);
}

Result<void> CommandLine::Parse(const std::vector<std::string>& arguments) {
    values_.clear();
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string_view argument = arguments[i];
        // This test has to come before the length check below, which would refuse a bare "--". As
        // the last argument it is accepted; anything after it is an error.
        if (argument == "--") {
            if (i + 1 < arguments.size())
                return Error("unexpected argument '" + arguments[i + 1] + "'");
            break;
        }
        if (argument.size() <= 2 || argument.substr(0, 2) != "--")
            return Error("unexpected argument '" + std::string(argument) +
                         "' (options start with --)");

        const std::string_view body = argument.substr(2);
        // Only the first '=' splits, so "--define=a=b" gives the value "a=b". Without one, find
        // returns npos and the name is the whole body.
        const auto equals = body.find('=');
        const std::string_view name = body.substr(0, equals);
        const Option* option = FindOption(name);
        if (!option) return Error("unknown option '" + Display(name) + "'");

        if (option->kind == Kind::Flag) {
            // Even "--headless=" with nothing after the sign is refused.
            if (equals != std::string_view::npos)
                return Error("option '" + Display(name) + "' takes no value");
            // The empty Value only marks the flag as present, which is what Has looks for.
            values_[option->name] = Value{};
            continue;
        }

        std::string_view text;
        if (equals != std::string_view::npos) {
            // "--name=" passes an empty text: a String option accepts it, a numeric one reports an
            // error in Store. A single dash does not stop the other form, so "--offset -5" works.
            text = body.substr(equals + 1);
        } else if (i + 1 < arguments.size() &&
                   std::string_view(arguments[i + 1]).substr(0, 2) != "--") {
            // A following "--x" is the next option, not this one's value;
            // "--name=--x" passes such a value on purpose.
            text = arguments[++i];
        } else {
            return Error("option '" + Display(name) + "' needs a value (" + option->valueName +
                         ")");
        }
        if (auto stored = Store(*option, text); !stored) return stored;
    }
    return {};
}

// Writes to values_ only after conversion and bounds have passed, so a bad repeat of an option
// leaves its earlier value in place. String options skip both checks.
Result<void> CommandLine::Store(const Option& option, std::string_view text) {
    const std::string shown = Display(option.name);
    Value value;
    value.text = std::string(text);
    double number = 0.0;

    if (option.kind == Kind::Int) {
        std::int64_t parsed = 0;
        const char* begin = text.data();
        const char* end = text.data() + text.size();
        // from_chars takes no leading plus, so it is skipped here. For "+-3" it stays, and the
        // parse fails instead of reading -3.
        if (text.size() > 1 && text[0] == '+' && text[1] != '-') ++begin;  // "+3" means 3
        const auto [stop, ec] = std::from_chars(begin, end, parsed);
        // Testing stop against end refuses trailing text such as "3.5" or "0x10". It comes before
        // the range test, so a number that is too long and also has a stray letter is reported as
        // not whole.
        if (text.empty() || ec == std::errc::invalid_argument || stop != end)
            return Error("option '" + shown + "': '" + value.text + "' is not a whole number");
        if (ec == std::errc::result_out_of_range)
            return Error("option '" + shown + "': '" + value.text + "' is out of range");
        value.integer = parsed;
        // Kept as a double too, for the bounds check and for GetFloat on an Int option.
        value.number = static_cast<double>(parsed);
        number = value.number;
    } else if (option.kind == Kind::Float) {
        double parsed = 0.0;
        const char* begin = text.data();
        const char* end = text.data() + text.size();
        if (text.size() > 1 && text[0] == '+' && text[1] != '-') ++begin;
        const auto [stop, ec] = std::from_chars(begin, end, parsed, std::chars_format::general);
        // from_chars also reads "inf" and "nan", hence the finite test; a NaN would slip through
        // both bounds comparisons below. "1e3" is accepted as 1000, while "1e999" fails with a
        // range error and is reported here as well.
        if (text.empty() || ec != std::errc() || stop != end || !std::isfinite(parsed))
            return Error("option '" + shown + "': '" + value.text + "' is not a number");
        value.number = parsed;
        value.integer = static_cast<std::int64_t>(parsed);
        number = parsed;
    }

    if (option.kind == Kind::Int || option.kind == Kind::Float) {
        if (option.min && number < *option.min)
            return Error("option '" + shown + "': " + value.text + " is below the minimum " +
                         NumberText(*option.min));
        if (option.max && number > *option.max)
            return Error("option '" + shown + "': " + value.text + " is above the maximum " +
                         NumberText(*option.max));
    }
    values_[option.name] = std::move(value);
    return {};
}

// The first pass builds the left column and finds its widest entry, the second pads to it. With
// "--log-level TEXT" (16 characters) as the widest, "--headless" (10) gets 16 - 10 + 2 = 8 spaces
// before its help.
std::string CommandLine::Usage(std::string_view programName) const {
    std::vector<std::string> left;
    std::size_t width = 0;
    for (const Option& option : options_) {
        std::string text = Display(option.name);
        if (option.kind != Kind::Flag) text += " " + option.valueName;
        width = std::max(width, text.size());
        left.push_back(std::move(text));
    }
    std::ostringstream out;
    out << "Usage: " << programName << " [options]\n";
    if (!options_.empty()) out << "\nOptions:\n";
    for (std::size_t i = 0; i < options_.size(); ++i) {
        out << "  " << left[i] << std::string(width - left[i].size() + 2, ' ') << options_[i].help
            << BoundsText(options_[i]) << "\n";
    }
    return out.str();
}

bool CommandLine::Has(std::string_view name) const {
    return values_.find(name) != values_.end();
}

std::int64_t CommandLine::GetInt(std::string_view name, std::int64_t fallback) const {
    const Option* option = FindOption(name);
    const auto it = values_.find(name);
    // A Float option gives the fallback here, not a truncated value.
    if (!option || option->kind != Kind::Int || it == values_.end()) return fallback;
    return it->second.integer;
}

double CommandLine::GetFloat(std::string_view name, double fallback) const {
    const Option* option = FindOption(name);
    const auto it = values_.find(name);
    if (!option || it == values_.end()) return fallback;
    // An integer option read as a number is fine.
    if (option->kind != Kind::Float && option->kind != Kind::Int) return fallback;
    return it->second.number;
}

// Numeric options return their text as typed, so "+3" stays "+3". Flags have no text and give the
// fallback.
std::string CommandLine::GetString(std::string_view name, std::string_view fallback) const {
    const Option* option = FindOption(name);
    const auto it = values_.find(name);
    if (!option || option->kind == Kind::Flag || it == values_.end()) return std::string(fallback);
    return it->second.text;
}

}  // namespace engine
