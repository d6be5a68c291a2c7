// Feeds arbitrary argument lists to the game's command line parser: the input
// is split at NUL bytes into argv[1..]. It may refuse anything, but must not
// crash, its error is a single line, and what it accepts stays in range.
// One parser serves every input, as building its options costs far more than a
// parse; every hundredth input (and the first, so a replayed finding is always
// checked) is also parsed by a fresh parser, which must agree: nothing of an
// earlier parse may carry over.

#include "app/AppOptionsParser.h"
#include "game/core/GameData.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::string> words{"ridgeline"};
    std::string word;
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == 0) {
            words.push_back(word);
            word.clear();
        } else {
            word += static_cast<char>(data[i]);
        }
    }
    if (!word.empty()) words.push_back(word);
    if (words.size() > 64) return 0;  // a real command line is short; keep runs fast
    std::vector<const char*> argv;
    for (const std::string& w : words) argv.push_back(w.c_str());
    argv.push_back(nullptr);

    static ridgeline::AppOptionsParser parser;
    static unsigned inputs = 0;
    const int argc = static_cast<int>(words.size());
    const auto options = parser.Parse(argc, argv.data());
    if (parser.usage().empty()) std::abort();
    if (inputs++ % 100 == 0) {
        std::string usage;
        const auto fresh = ridgeline::ParseAppOptions(argc, argv.data(), usage);
        if (usage != parser.usage() || static_cast<bool>(fresh) != static_cast<bool>(options))
            std::abort();
        if (options ? !(*fresh == *options) : fresh.error() != options.error()) std::abort();
    }
    if (!options) {
        // Echoed arguments are escaped, so the reason stays one line.
        if (options.error().empty() || options.error().find('\n') != std::string::npos)
            std::abort();
        return 0;
    }
    if (options->level && (*options->level < 0 || *options->level >= GameData::kLevelCount))
        std::abort();
    if (options->weapon && (*options->weapon < 0 || *options->weapon > 1)) std::abort();
    if (options->width && (*options->width < 64 || *options->width > 16384)) std::abort();
    if (options->frames && *options->frames < 0) std::abort();
    return 0;
}
