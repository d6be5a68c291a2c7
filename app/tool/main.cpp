// ridgeline-tool: looks into and writes the game's progress files.
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "ToolCommands.h"
#include "engine/platform/Platform.h"

namespace {

constexpr const char* kUsage =
    "Usage:\n"
    "  ridgeline-tool pso decode FILE              print the JSON text of a progress file\n"
    "  ridgeline-tool pso encode FILE --json TEXT  write a progress file holding TEXT\n"
    "  ridgeline-tool progress show [--data-dir DIR]\n"
    "                                              print levels unlocked, wave size and the\n"
    "                                              ads-off flag of the game's progress\n";

int BadUsage(const std::string& why) {
    std::fprintf(stderr, "ridgeline-tool: %s\n%s", why.c_str(), kUsage);
    return 2;
}

// "--name value" or "--name=value"; false when the argument is not that option.
bool TakeOption(const std::vector<std::string_view>& args, std::size_t& i, std::string_view name,
                std::string& value, std::string& error) {
    const std::string_view arg = args[i];
    if (arg.size() > name.size() && arg.substr(0, name.size()) == name && arg[name.size()] == '=') {
        value = std::string(arg.substr(name.size() + 1));
        return true;
    }
    if (arg != name) return false;
    if (i + 1 >= args.size()) {
        error = std::string(name) + " needs a value";
        return true;
    }
    value = std::string(args[++i]);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string_view> args(argv + 1, argv + argc);
    if (args.empty()) return BadUsage("no command given");
    if (args[0] == "--help" || args[0] == "-h") {
        std::fputs(kUsage, stdout);
        return 0;
    }

    if (args[0] == "pso") {
        if (args.size() < 3 || (args[1] != "decode" && args[1] != "encode"))
            return BadUsage("pso needs 'decode FILE' or 'encode FILE --json TEXT'");
        const std::string file(args[2]);
        if (args[1] == "decode") {
            if (args.size() != 3)
                return BadUsage("unexpected argument '" + std::string(args[3]) + "'");
            return tool::PsoDecode(file);
        }
        std::string json, error;
        bool haveJson = false;
        for (std::size_t i = 3; i < args.size(); ++i) {
            if (!TakeOption(args, i, "--json", json, error))
                return BadUsage("unexpected argument '" + std::string(args[i]) + "'");
            if (!error.empty()) return BadUsage(error);
            haveJson = true;
        }
        if (!haveJson) return BadUsage("pso encode needs --json TEXT");
        return tool::PsoEncode(file, json);
    }

    if (args[0] == "progress") {
        if (args.size() < 2 || args[1] != "show") return BadUsage("progress needs 'show'");
        std::string dataDir, error;
        bool haveDir = false;
        for (std::size_t i = 2; i < args.size(); ++i) {
            if (!TakeOption(args, i, "--data-dir", dataDir, error))
                return BadUsage("unexpected argument '" + std::string(args[i]) + "'");
            if (!error.empty()) return BadUsage(error);
            if (dataDir.empty()) return BadUsage("--data-dir needs a folder");
            haveDir = true;
        }
        return tool::ProgressShow(haveDir ? std::filesystem::path(dataDir)
                                          : engine::Platform::DefaultDataFolder());
    }

    return BadUsage("unknown command '" + std::string(args[0]) + "'");
}
