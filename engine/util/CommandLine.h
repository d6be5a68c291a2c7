// A declarative command-line parser. The program lists its options once;
// parsing, the usage text and the getters all come from that list:
//
//     CommandLine cli;
//     cli.Add({.name = "frames", .kind = CommandLine::Kind::Int, .valueName = "N",
//              .help = "quit after N frames", .min = 0});
//     cli.Add({.name = "headless", .help = "run without window, GPU or sound"});
//     if (auto parsed = cli.Parse(argc, argv); !parsed) {
//         std::fprintf(stderr, "%s\n%s", parsed.error().c_str(), cli.Usage(argv[0]).c_str());
//         return 2;
//     }
//
// Values come as "--name value" or "--name=value". An option given twice
// keeps the last value. "--" ends the options; arguments that are not options
// are an error (the programs have no positional arguments).
#pragma once

#include "engine/core/Result.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class CommandLine {
public:
    enum class Kind { Flag, Int, Float, String };

    struct Option {
        // Every member has an initializer so that designated initializers
        // may leave any of them out without -Wmissing-field-initializers.
        std::string name{};  // without the leading "--"
        Kind kind = Kind::Flag;
        std::string valueName{};  // shown in the usage, e.g. "N", "DIR"
        std::string help{};
        // Bounds for Int and Float options, inclusive.
        std::optional<double> min{};
        std::optional<double> max{};
    };

    // Adding a name twice replaces the earlier declaration.
    CommandLine& Add(Option option);

    // Clears earlier results first. argv[0] is the program and is skipped.
    Result<void> Parse(int argc, const char* const* argv);
    Result<void> Parse(const std::vector<std::string>& arguments);  // without the program

    // "Usage: <program> [options]" and one line per option.
    std::string Usage(std::string_view programName) const;

    // Given on the command line (for any kind).
    bool Has(std::string_view name) const;
    bool GetFlag(std::string_view name) const { return Has(name); }
    // The parsed value, or the fallback when the option was not given or is
    // of another kind.
    std::int64_t GetInt(std::string_view name, std::int64_t fallback = 0) const;
    double GetFloat(std::string_view name, double fallback = 0.0) const;
    std::string GetString(std::string_view name, std::string_view fallback = {}) const;

    const std::vector<Option>& Options() const { return options_; }

private:
    struct Value {
        std::string text;
        std::int64_t integer = 0;
        double number = 0.0;
    };

    const Option* FindOption(std::string_view name) const;
    Result<void> Store(const Option& option, std::string_view text);

    std::vector<Option> options_;
    std::map<std::string, Value, std::less<>> values_;
};

}  // namespace engine
