/*
 * Binds each command-line option to a field of one AppOptions member, so a parse writes its values
 * straight into that struct. The constructor declares the options and renders the usage text once;
 * each call of Parse then resets the struct and the CLI11 state, runs the parse and returns a
 * copy. Rules that span two options, or that need to tell an empty text from an absent one, are
 * checked after the parse. ParseAppOptions wraps this for a single command line.
 */
#include "app/AppOptionsParser.h"

#include <CLI/CLI.hpp>

#include "app/OptionChecks.h"
#include "app/UsageFormatter.h"
#include "game/bot/MarksmanSkill.h"
#include "game/core/GameData.h"

namespace ridgeline {
namespace {

// A numeric option: CLI11 converts into `target` once WholeNumber or Number
// has accepted the text; the help line carries the bounds.
template <class T>
void AddWhole(CLI::App& app, const char* name, std::optional<T>& target, const char* valueName,
              const std::string& help, std::int64_t min, std::optional<std::int64_t> max = {}) {
    // The bounds become doubles only for the help text, while the check compares with the 64-bit
    // integers. Without a max the help and the check carry only the lower bound.
    app.add_option(
           name, target,
           help + BoundsText(static_cast<double>(min),
                             max ? std::optional<double>(static_cast<double>(*max)) : std::nullopt))
        ->type_name(valueName)
        ->check(WholeNumber(min, max));
}

// A flag takes no "=value": "--headless=no" would otherwise turn it on.
void AddFlag(CLI::App& app, const char* name, bool& target, const char* help) {
    app.add_flag(name, target, help)->disable_flag_override();
}

// No check is attached, so an empty text gets through here. Parse refuses it for the options that
// need a name; for the others it counts as not given.
void AddText(CLI::App& app, const char* name, std::string& target, const char* valueName,
             const std::string& help) {
    app.add_option(name, target, help)->type_name(valueName);
}

}  // namespace

// CLI11 keeps references to the fields of parsed_, so the struct must stay at its address for the
// parser's whole life; this is why the class cannot be copied. parsed_ is also declared before
// cli_ and so outlives it.
AppOptionsParser::AppOptionsParser() : cli_(std::make_unique<CLI::App>("", "ridgeline")) {
    AppOptions& o = parsed_;
    CLI::App& cli = *cli_;
    // Our own --help stays last in the list and is answered by the caller, as
    // a malformed command line is.
    cli.set_help_flag();
    // An option given twice keeps the last value.
    cli.option_defaults()->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);

    // Options take over the defaults set above only when added after them, so new ones belong
    // below this point.
    AddFlag(cli, "--headless", o.headless, "no window, GPU or sound; frames advance 1/60 s each");
    // Zero is allowed: the loop compares before it runs a frame, so "--frames 0" draws none.
    AddWhole(cli, "--frames", o.frames, "N", "quit after N frames", 0);
    // Fractions count here, unlike in AddWhole: headless, "--seconds 0.5" ends after 30 steps of
    // 1/60 s.
    cli.add_option("--seconds", o.seconds,
                   "quit after S seconds of simulated time" + BoundsText(0, std::nullopt))
        ->type_name("S")
        ->check(Number(0));
    AddWhole(cli, "--seed", o.seed, "N", "seed of the game's random numbers", 0);
    AddText(cli, "--data-dir", o.dataDir, "DIR", "folder for progress and analytics files");
    AddText(cli, "--config", o.configFile, "FILE", "settings file (JSON)");
    AddWhole(cli, "--level", o.level, "N", "start straight in level N", 0,
             GameData::kLevelCount - 1);
    AddWhole(cli, "--weapon", o.weapon, "N", "rifle to start with", 0, 1);
    AddText(cli, "--device-os", o.deviceOs, "TEXT", "operating system description to report");
    // The upper bound, 1073741824, still fits the int it is stored in.
    AddWhole(cli, "--device-ram", o.deviceRamMB, "MB", "memory size to report", 1, 1 << 30);
    AddText(cli, "--screenshot", o.screenshot, "FILE.png",
            "write the last frame to a PNG, '-' for standard output (needs a window)");
    AddText(cli, "--status-file", o.statusFile, "FILE",
            "after every frame append a JSON line of what the player sees (view, zoom, "
            "rounds, wind, wave, kills, each animal's bearing, elevation and range, the "
            "buttons and the ads' close buttons) for a script that plays with real input");
    AddFlag(cli, "--report", o.report, "print a JSON report of the run at the end");
    AddWhole(cli, "--width", o.width, "PX", "window width", 64, 16384);
    AddWhole(cli, "--height", o.height, "PX", "window height", 64, 16384);
    AddFlag(cli, "--no-vsync", o.noVsync, "do not wait for the display between frames");
    AddFlag(cli, "--menu", o.menu,
            "start at the main menu, without the splash screen; with --level, choose that "
            "level there as a player would");
    AddFlag(cli, "--showcase", o.showcase, "show the renderer showcase scene instead of the game");
    AddText(cli, "--replay", o.replay, "FILE", "watch the kill saved in a replay file");
    cli.add_option("--replay-at", o.replayAt,
                   "with --replay: hold the film paused this many seconds after the trigger "
                   "pull" +
                       BoundsText(0, std::nullopt))
        ->type_name("S")
        ->check(Number(0));
    AddFlag(cli, "--autoplay", o.autoplay, "the built-in marksman plays the level");
    // The accepted names come from the skill table, so a skill added there is accepted here too.
    // The check keeps its own copy of the list, which may therefore be local.
    std::vector<std::string> skills;
    for (const MarksmanSkill& s : MarksmanSkill::All()) skills.emplace_back(s.name);
    cli.add_option("--skill", o.skill, "how well the marksman shoots (default expert)")
        ->type_name("NAME")
        ->check(CLI::IsMember(skills));
    AddFlag(cli, "--until-level-end", o.untilLevelEnd,
            "quit once the level-complete panel or the level-failed offer is up");
    cli.add_option("--log-level", o.logLevel,
                   "the least a log line on standard error needs: error, warn, info (the "
                   "default) or debug")
        ->type_name("LEVEL")
        ->check(OneOf({"error", "warn", "info", "debug"}));
    AddFlag(cli, "--help", o.help, "show this text");
    UsageFormatter::Install(cli);
    // Rendered last: an option added after this line would parse but be missing from the usage
    // text.
    usage_ = cli.help();
}

AppOptionsParser::~AppOptionsParser() = default;

engine::Result<AppOptions> AppOptionsParser::Parse(int argc, const char* const* argv) {
    // The options only write what the command line gives.
    parsed_ = AppOptions{};
    // The checks below ask count(), so the counts of an earlier command line must go as well as
    // its values.
    cli_->clear();
    // A failed parse may leave parsed_ partly written; it is not returned, and the next call
    // resets it.
    if (auto error = ParseOptions(*cli_, argc, argv)) return engine::Error(*error);
    // An empty string is also the field's default, so only the count tells an empty value from an
    // option that was not given.
    if (cli_->count("--data-dir") > 0 && parsed_.dataDir.empty())
        return engine::Error("--data-dir needs a folder");
    if (cli_->count("--replay") > 0 && parsed_.replay.empty())
        return engine::Error("--replay needs a file name");
    // Checked once everything is parsed, so the two options may come in either order.
    if (parsed_.replayAt && parsed_.replay.empty())
        return engine::Error("--replay-at needs --replay FILE");
    if (cli_->count("--status-file") > 0 && parsed_.statusFile.empty())
        return engine::Error("--status-file needs a file name");
    if (cli_->count("--screenshot") > 0 && parsed_.screenshot.empty())
        return engine::Error("--screenshot needs a file name");
    return parsed_;
}

engine::Result<AppOptions> ParseAppOptions(int argc, const char* const* argv, std::string& usage) {
    AppOptionsParser parser;
    // Copied before the parse, so the caller has the text even when the parse fails, and after the
    // local parser is gone.
    usage = parser.usage();
    return parser.Parse(argc, argv);
}

}  // namespace ridgeline
