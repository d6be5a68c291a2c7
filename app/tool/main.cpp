// ridgeline-tool: looks into and writes the game's progress files, sums up its
// analytics files, plays balance runs with the marksman and writes the operator's page.
#include <CLI/CLI.hpp>

#include <algorithm>
#include <cstdio>
#include <string>

#include "ToolCommands.h"
#include "app/OptionChecks.h"
#include "app/tool/BalanceRun.h"
#include "app/tool/ReportPage.h"
#include "engine/base/TextEscape.h"
#include "engine/platform/Platform.h"
#include "game/bot/MarksmanSkill.h"
#include "game/core/GameData.h"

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
    "                                              up the ad revenue by ad type and network\n"
    "  ridgeline-tool balance [--levels 0-6] [--rifles 0,1] [--skills novice,average,expert]\n"
    "                         [--seeds N] [--jobs K] [--seconds S] [--out DIR] [--config FILE]\n"
    "                         [--game PATH]\n"
    "                                              play headless games with the marksman and\n"
    "                                              write the balance table (JSON, CSV) and\n"
    "                                              its charts (SVG) into DIR (default balance)\n"
    "  ridgeline-tool report [--data-dir DIR] --out FILE.html [--balance FILE.json]\n"
    "                                              write the operator's page for a data folder\n";

// Prints the reason before the usage text, so both reach stderr together. The 2 keeps a mistyped
// command line apart from the 1 of a command that ran and failed; main returns it directly.
int BadUsage(const std::string& why) {
    std::fprintf(stderr, "ridgeline-tool: %s\n%s", why.c_str(), kUsage);
    return 2;
}

}  // namespace

// Declares the options, parses once, answers help, then runs the first command found parsed and
// returns its exit code. CLI11 is not told that a subcommand is required, so an incomplete command
// such as a bare "pso" is caught by hand in its own branch.
int main(int argc, char** argv) {
    CLI::App cli{"", "ridgeline-tool"};
    // Without arguments this removes CLI11's built-in help flag. It has to go first, because the
    // plain flag below takes the same names and CLI11 refuses a name that is already in use.
    cli.set_help_flag();
    bool help = false;
    cli.add_flag("-h,--help", help);

    // Several subcommands write to the same variables: file serves decode and encode, dataDir
    // serves show, summary and report. The CLI::Option pointers kept below tell whether the option
    // was given at all, which an empty string cannot.
    std::string file, json, dataDir;
    CLI::App* pso = cli.add_subcommand("pso");
    pso->set_help_flag();
    CLI::App* decode = pso->add_subcommand("decode");
    decode->add_option("FILE", file)->required();
    CLI::App* encode = pso->add_subcommand("encode");
    encode->add_option("FILE", file)->required();
    // Not marked as required, so that leaving it out gets its own message in the pso branch.
    CLI::Option* jsonOption = encode->add_option("--json", json);
    CLI::App* progress = cli.add_subcommand("progress");
    progress->set_help_flag();
    CLI::App* show = progress->add_subcommand("show");
    CLI::Option* dataDirOption = show->add_option("--data-dir", dataDir);
    CLI::App* analytics = cli.add_subcommand("analytics");
    CLI::App* summary = analytics->add_subcommand("summary");
    CLI::Option* summaryDirOption = summary->add_option("--data-dir", dataDir);
    tool::BalanceOptions balanceOptions;
    // These arrive as text and are checked after the parse, while the numeric options go straight
    // into balanceOptions and leave its defaults alone when not given.
    std::string levels, rifles, skills, outDir, config, game;
    CLI::App* balance = cli.add_subcommand("balance");
    balance->add_option("--levels", levels);
    balance->add_option("--rifles", rifles);
    balance->add_option("--skills", skills);
    // Range includes both ends, so 1 and 1000 pass while 0 and 1001 fail the parse.
    balance->add_option("--seeds", balanceOptions.seeds)->check(CLI::Range(1, 1000));
    balance->add_option("--jobs", balanceOptions.jobs)->check(CLI::Range(1, 1024));
    balance->add_option("--seconds", balanceOptions.secondsLimit)->check(CLI::Range(1.0, 86400.0));
    CLI::Option* outDirOption = balance->add_option("--out", outDir);
    balance->add_option("--config", config);
    balance->add_option("--game", game);
    std::string reportOut, balanceFile;
    CLI::App* report = cli.add_subcommand("report");
    CLI::Option* reportDirOption = report->add_option("--data-dir", dataDir);
    CLI::Option* reportOutOption = report->add_option("--out", reportOut);
    report->add_option("--balance", balanceFile);
    for (CLI::App* sub : {pso, decode, encode, progress, show, analytics, summary, balance, report})
        sub->set_help_flag();

    // Also guarantees that argv[1] exists for the messages that quote it.
    if (argc < 2) return BadUsage("no command given");
    if (auto error = ridgeline::ParseOptions(cli, argc, argv)) {
        // When no command was recognised, naming the first argument helps more than the parser's
        // own message. It is raw user text, so it goes through ForTerminal before it is printed.
        if (cli.get_subcommands().empty() && !help)
            return BadUsage("unknown command '" + engine::TextEscape::ForTerminal(argv[1]) + "'");
        return BadUsage(*error);
    }
    // Comes before the commands, so asking for help runs nothing; it goes to stdout with exit code
    // 0, unlike the same text after a mistake.
    if (help) {
        std::fputs(kUsage, stdout);
        return 0;
    }

    if (pso->parsed()) {
        if (decode->parsed()) return tool::PsoDecode(file);
        if (!encode->parsed())
            return BadUsage("pso needs 'decode FILE' or 'encode FILE --json TEXT'");
        // Tests the count, not the text: an empty --json counts as given and is left for PsoEncode
        // to judge.
        if (jsonOption->count() == 0) return BadUsage("pso encode needs --json TEXT");
        return tool::PsoEncode(file, json);
    }
    if (progress->parsed()) {
        if (!show->parsed()) return BadUsage("progress needs 'show'");
        // Leaving the option out means the default folder, but giving it empty, as a script with
        // an unset variable would, is an error and not a silent fallback. The analytics and report
        // branches follow the same rule.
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
    if (balance->parsed()) {
        // An empty list is treated like a missing one and keeps the default. The upper bound
        // follows kLevelCount, but this message and kUsage spell out 0 to 6 and must be changed
        // along with it.
        if (!levels.empty()) {
            auto list = tool::ParseNumberList(levels, 0, GameData::kLevelCount - 1);
            if (!list) return BadUsage("--levels wants levels 0 to 6, e.g. 0-6 or 0,3,5");
            balanceOptions.levels = *list;
        }
        if (!rifles.empty()) {
            auto list = tool::ParseNumberList(rifles, 0, 1);
            if (!list) return BadUsage("--rifles wants rifles 0 and 1, e.g. 0,1");
            balanceOptions.rifles = *list;
        }
        if (!skills.empty()) {
            // The names given replace the default skills; without this they would be added to
            // them.
            balanceOptions.skills.clear();
            // For "novice,expert" the first comma is at 6 and at becomes 7; the next find fails,
            // min turns that into the length 13, and at becomes 14, which ends the loop. Because
            // of the <=, a trailing comma yields one last empty name, which is checked like the
            // others. Repeated names are kept.
            for (std::size_t at = 0; at <= skills.size();) {
                const std::size_t comma = std::min(skills.find(',', at), skills.size());
                const std::string name = skills.substr(at, comma - at);
                if (!MarksmanSkill::Named(name))
                    return BadUsage("unknown skill '" + engine::TextEscape::ForTerminal(name) +
                                    "' (novice, average or expert)");
                balanceOptions.skills.push_back(name);
                at = comma + 1;
            }
        }
        // Without --out the folder already set in balanceOptions stays.
        if (outDirOption->count() > 0) {
            if (outDir.empty()) return BadUsage("--out needs a folder");
            balanceOptions.out = outDir;
        }
        // Passed on even when empty, which is how RunBalance sees an option that was not given.
        balanceOptions.config = config;
        balanceOptions.game = game;
        return tool::RunBalance(balanceOptions);
    }
    if (report->parsed()) {
        // Unlike balance, report has no default output, so a missing and an empty --out are
        // refused alike.
        if (reportOutOption->count() == 0 || reportOut.empty())
            return BadUsage("report needs --out FILE.html");
        if (reportDirOption->count() > 0 && dataDir.empty())
            return BadUsage("--data-dir needs a folder");
        return tool::WriteReport(reportDirOption->count() > 0
                                     ? std::filesystem::path(dataDir)
                                     : engine::Platform::DefaultDataFolder(),
                                 reportOut, balanceFile);
    }
    // Reached when the parse succeeded without matching any command.
    return BadUsage("unknown command '" + engine::TextEscape::ForTerminal(argv[1]) + "'");
}
