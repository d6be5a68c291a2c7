// AppOptions: the command line of the ridgeline executable, parsed once.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Result.h"

namespace CLI {
class App;
}

namespace ridgeline {

struct AppOptions {
    bool headless = false;
    std::optional<int64_t> frames;
    std::optional<double> seconds;  // simulated
    std::optional<uint64_t> seed;
    std::string dataDir;
    std::string configFile;
    std::optional<int> level;
    std::optional<int> weapon;
    std::string deviceOs;
    std::optional<int> deviceRamMB;
    std::string screenshot;
    bool report = false;
    bool help = false;
    bool noVsync = false;
    bool showcase = false;       // the renderer showcase instead of the game
    bool menu = false;           // start at the main menu; with level, choose it there
    bool autoplay = false;       // the marksman plays the hunting scene
    bool untilLevelEnd = false;  // end the run when the level is completed or failed
    std::optional<int> width;
    std::optional<int> height;

    bool operator==(const AppOptions&) const = default;
};

// The parser of the command line: building its options and usage text costs far
// more than a parse, so one parser may parse any number of command lines (the
// fuzzer parses millions). Not thread-safe.
class AppOptionsParser {
public:
    AppOptionsParser();
    ~AppOptionsParser();
    AppOptionsParser(const AppOptionsParser&) = delete;
    AppOptionsParser& operator=(const AppOptionsParser&) = delete;

    // What argv asks for; on failure the error is one line. Nothing of an
    // earlier parse carries over.
    engine::Result<AppOptions> Parse(int argc, const char* const* argv);
    // The full usage text, for --help and for errors.
    const std::string& usage() const { return usage_; }

private:
    AppOptions parsed_;  // the options write here; reset before each parse
    std::unique_ptr<CLI::App> cli_;
    std::string usage_;
};

// Fills `options` from argv. On failure the error is one line; `usage` is always
// the full usage text, for --help and for errors.
engine::Result<AppOptions> ParseAppOptions(int argc, const char* const* argv, std::string& usage);

}  // namespace ridgeline
