// UsageFormatter: lays out CLI11's help as "Usage: <program> [options]" and one aligned line per
// option.
#pragma once

#include <CLI/CLI.hpp>

#include <string>

namespace ridgeline {

// CLI11's own layout adds a label per value type and a wide fixed column; ours
// shows "--frames N", the help line and its bounds, aligned to the longest name.
class UsageFormatter : public CLI::Formatter {
public:
    // Call after every option has been added: the column follows the longest one.
    static void Install(CLI::App& app);

    std::string make_help(const CLI::App* app, std::string name,
                          CLI::AppFormatMode mode) const override;
    std::string make_usage(const CLI::App* app, std::string name) const override;
    std::string make_option_opts(const CLI::Option* option) const override;
};

}  // namespace ridgeline
