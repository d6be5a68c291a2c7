// ridgeline-tool: looks into and writes the game's progress files, and sums up its
// analytics files.
#include <CLI/CLI.hpp>

#include <cstdio>
#include <string>

#include "ToolCommands.h"
#include "app/OptionChecks.h"
#include "engine/base/TextEscape.h"
#include "engine/platform/Platform.h"

namespace {

// Written by hand rather than by CLI11: three commands read better as three
// lines with their arguments than as a tree of subcommand help pages.
constexpr const char* kUsage =
    "Usage:\n"
    "  ridgeline-tool pso decode FILE              print the JSON text of a progress file\n"
    "  ridgeline-tool pso encode FILE --json TEXT  write a progress file holding TEXT\n"
    "  ridgeline-tool progress show [--data-dir DIR]\n"
    "                                              print levels unlocked, wave size and the\n"
    "                                              ads-off flag of the game's progress\n"
    "  ridgeline-tool analytics summary [--data-dir DIR]\n"
    "                                              count the analytics events by name and add\n"
    "                                              up the ad revenue by ad type and network\n";

int BadUsage(const std::string& why) {
    std::fprintf(stderr, "ridgeline-tool: %s\n%s", why.c_str(), kUsage);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App cli{"", "ridgeline-tool"};
    cli.set_help_flag();
    bool help = false;
    cli.add_flag("-h,--help", help);

    std::string file, json, dataDir;
    CLI::App* pso = cli.add_subcommand("pso");
    pso->set_help_flag();
    CLI::App* decode = pso->add_subcommand("decode");
    decode->add_option("FILE", file)->required();
    CLI::App* encode = pso->add_subcommand("encode");
    encode->add_option("FILE", file)->required();
    CLI::Option* jsonOption = encode->add_option("--json", json);
    CLI::App* progress = cli.add_subcommand("progress");
    progress->set_help_flag();
    CLI::App* show = progress->add_subcommand("show");
    CLI::Option* dataDirOption = show->add_option("--data-dir", dataDir);
    CLI::App* analytics = cli.add_subcommand("analytics");
    CLI::App* summary = analytics->add_subcommand("summary");
    CLI::Option* summaryDirOption = summary->add_option("--data-dir", dataDir);
    for (CLI::App* sub : {pso, decode, encode, progress, show, analytics, summary})
        sub->set_help_flag();

    if (argc < 2) return BadUsage("no command given");
    if (auto error = ridgeline::ParseOptions(cli, argc, argv)) {
        if (cli.get_subcommands().empty() && !help)
            return BadUsage("unknown command '" + engine::TextEscape::ForTerminal(argv[1]) + "'");
        return BadUsage(*error);
    }
    if (help) {
        std::fputs(kUsage, stdout);
        return 0;
    }

    if (pso->parsed()) {
        if (decode->parsed()) return tool::PsoDecode(file);
        if (!encode->parsed())
            return BadUsage("pso needs 'decode FILE' or 'encode FILE --json TEXT'");
        if (jsonOption->count() == 0) return BadUsage("pso encode needs --json TEXT");
        return tool::PsoEncode(file, json);
    }
    if (progress->parsed()) {
        if (!show->parsed()) return BadUsage("progress needs 'show'");
        if (dataDirOption->count() > 0 && dataDir.empty())
            return BadUsage("--data-dir needs a folder");
        return tool::ProgressShow(dataDirOption->count() > 0
                                      ? std::filesystem::path(dataDir)
                                      : engine::Platform::DefaultDataFolder());
    }
    if (analytics->parsed()) {
        if (!summary->parsed()) return BadUsage("analytics needs 'summary'");
        if (summaryDirOption->count() > 0 && dataDir.empty())
            return BadUsage("--data-dir needs a folder");
        return tool::AnalyticsSummary(summaryDirOption->count() > 0
                                          ? std::filesystem::path(dataDir)
                                          : engine::Platform::DefaultDataFolder());
    }
    return BadUsage("unknown command '" + engine::TextEscape::ForTerminal(argv[1]) + "'");
}
