// AppOptionsParser: turns the ridgeline executable's command line into AppOptions.
#pragma once

#include <memory>
#include <string>

#include "app/AppOptions.h"
#include "engine/base/Result.h"

namespace CLI {
class App;
}

namespace ridgeline {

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
