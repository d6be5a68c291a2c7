// AppOptions: what the command line of the ridgeline executable asks for.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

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
    std::string statusFile;  // a JSON line of what the player sees, after every frame
    bool report = false;
    bool help = false;
    bool noVsync = false;
    bool showcase = false;           // the renderer showcase instead of the game
    bool menu = false;               // start at the main menu; with level, choose it there
    bool autoplay = false;           // the marksman plays the hunting scene
    std::string skill;               // the marksman's skill level; empty: expert
    bool untilLevelEnd = false;      // end the run when the level is completed or failed
    std::string logLevel = "info";   // error, warn, info or debug: the least a line needs
    std::string replay;              // play this replay file instead of the game
    std::optional<double> replayAt;  // with replay: held paused this many seconds in
    std::optional<int> width;
    std::optional<int> height;

    bool operator==(const AppOptions&) const = default;
};

}  // namespace ridgeline
