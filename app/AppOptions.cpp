/*
 * Declares the options to the engine's CommandLine, lets it check argv, then copies the values
 * into an AppOptions. Optional fields are set only for options that were given, so later code can
 * tell an absent option from one given as 0. A failed parse or an empty value where a name is
 * required comes back as the error of the Result, and the caller decides how to show it.
 */
#include "app/AppOptions.h"

#include "engine/util/CommandLine.h"

namespace ridgeline {

engine::Result<AppOptions> ParseAppOptions(int argc, const char* const* argv, std::string& usage) {
    using engine::CommandLine;
    using K = CommandLine::Kind;
    CommandLine cli;
    cli.Add({.name = "headless", .help = "no window, GPU or sound; frames advance 1/60 s each"});
    // There is only a lower bound. 0 is accepted and makes the main loop stop before its first
    // frame.
    cli.Add({.name = "frames",
             .kind = K::Int,
             .valueName = "N",
             .help = "quit after N frames",
             .min = 0});
    // Headless frames advance 1/60 s, so "--seconds 1" ends such a run after 60 frames.
    cli.Add({.name = "seconds",
             .kind = K::Float,
             .valueName = "S",
             .help = "quit after S seconds of simulated time",
             .min = 0});
    // The minimum of 0 keeps the later cast to uint64_t exact; -1 would turn into
    // 18446744073709551615.
    cli.Add({.name = "seed",
             .kind = K::Int,
             .valueName = "N",
             .help = "seed of the game's random numbers",
             .min = 0});
    cli.Add({.name = "data-dir",
             .kind = K::String,
             .valueName = "DIR",
             .help = "folder for progress and analytics files"});
    cli.Add(
        {.name = "config", .kind = K::String, .valueName = "FILE", .help = "settings file (JSON)"});
    cli.Add({.name = "level",
             .kind = K::Int,
             .valueName = "N",
             .help = "start straight in level N",
             .min = 0,
             .max = 1000});
    cli.Add({.name = "weapon",
             .kind = K::Int,
             .valueName = "N",
             .help = "rifle to start with",
             .min = 0,
             .max = 1});
    cli.Add({.name = "device-os",
             .kind = K::String,
             .valueName = "TEXT",
             .help = "operating system description to report"});
    // The upper bound, 1073741824, still fits a 32-bit int, so the narrowing cast below keeps the
    // value.
    cli.Add({.name = "device-ram",
             .kind = K::Int,
             .valueName = "MB",
             .help = "memory size to report",
             .min = 1,
             .max = 1 << 30});
    cli.Add({.name = "screenshot",
             .kind = K::String,
             .valueName = "FILE.png",
             .help = "write the last frame to a PNG (needs a window)"});
    cli.Add({.name = "report", .help = "print a JSON report of the run at the end"});
    cli.Add({.name = "width",
             .kind = K::Int,
             .valueName = "PX",
             .help = "window width",
             .min = 64,
             .max = 16384});
    cli.Add({.name = "height",
             .kind = K::Int,
             .valueName = "PX",
             .help = "window height",
             .min = 64,
             .max = 16384});
    cli.Add({.name = "no-vsync", .help = "do not wait for the display between frames"});
    cli.Add({.name = "showcase", .help = "show the renderer showcase scene instead of the game"});
    cli.Add({.name = "autoplay", .help = "the built-in marksman plays the level"});
    cli.Add({.name = "until-level-end", .help = "quit when the level is completed or failed"});
    cli.Add({.name = "help", .help = "show this text"});
    // Taken after the last Add, so it lists every option, and before Parse, so the caller has it
    // even when parsing fails.
    usage = cli.Usage("ridgeline");

    if (auto parsed = cli.Parse(argc, argv); !parsed) return engine::Error(parsed.error());
    AppOptions o;
    o.headless = cli.GetFlag("headless");
    o.report = cli.GetFlag("report");
    o.help = cli.GetFlag("help");
    o.noVsync = cli.GetFlag("no-vsync");
    // Has keeps "not given" apart from a given 0: "--frames 0" stores 0, while leaving it out
    // stores nothing and sets no frame limit.
    if (cli.Has("frames")) o.frames = cli.GetInt("frames");
    if (cli.Has("seconds")) o.seconds = cli.GetFloat("seconds");
    if (cli.Has("seed")) o.seed = static_cast<uint64_t>(cli.GetInt("seed"));
    // In the text fields an empty string stands for "not given"; with an empty dataDir, for
    // example, GameApp leaves the data folder to the platform facts.
    o.dataDir = cli.GetString("data-dir");
    o.configFile = cli.GetString("config");
    if (cli.Has("level")) o.level = static_cast<int>(cli.GetInt("level"));
    if (cli.Has("weapon")) o.weapon = static_cast<int>(cli.GetInt("weapon"));
    o.showcase = cli.Has("showcase");
    o.autoplay = cli.GetFlag("autoplay");
    o.untilLevelEnd = cli.GetFlag("until-level-end");
    o.deviceOs = cli.GetString("device-os");
    if (cli.Has("device-ram")) o.deviceRamMB = static_cast<int>(cli.GetInt("device-ram"));
    o.screenshot = cli.GetString("screenshot");
    if (cli.Has("width")) o.width = static_cast<int>(cli.GetInt("width"));
    if (cli.Has("height")) o.height = static_cast<int>(cli.GetInt("height"));
    // The field alone cannot show whether an empty folder was typed or the option was left out, so
    // Has is asked too. --config and --device-os have no such check, so an empty value there acts
    // as if the option were absent.
    if (cli.Has("data-dir") && o.dataDir.empty()) return engine::Error("--data-dir needs a folder");
    if (cli.Has("screenshot") && o.screenshot.empty())
        return engine::Error("--screenshot needs a file name");
    return o;
}

}  // namespace ridgeline
