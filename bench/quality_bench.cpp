// Each graphics quality in a real window, side by side: level 0 at 1280 x 720 with
// the game's own `--report`, one run per quality and round, the qualities taking
// turns so a change in the machine's load falls on all of them alike. Per quality:
// the frame's p50 and p99, the share of frames on time after the first second, the
// preset Auto ended at, the peak resident memory, the game's part of the memory at
// its peak (its heap and its GL objects) and the GL objects' peak by kind; medians
// over the rounds.
//
//   xvfb-run -a -s "-screen 0 1280x720x24" taskset -c 0-7 quality_bench
//       [--seconds S] [--rounds N] [--autoplay] [--vsync] [--only Low,Auto] [--game PATH]
//
// Frames are timed without vsync unless asked: a virtual display has none, and the
// frame's own cost is what a preset is judged by. Ads are held off and the
// connectivity check stays on this machine.
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "bench/ChildRun.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;

double Median(std::vector<double> v) {
    if (v.empty()) return 0.0;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]);
}

// The figures of one report, by name; missing ones are left out.
std::map<std::string, double> Figures(const nlohmann::json& r) {
    std::map<std::string, double> f;
    auto take = [&](const char* name, const nlohmann::json::json_pointer& at) {
        if (r.contains(at) && r.at(at).is_number()) f[name] = r.at(at).get<double>();
    };
    using P = nlohmann::json::json_pointer;
    take("p50 ms", P("/frameTimeMs/p50"));
    take("p99 ms", P("/frameTimeMs/p99"));
    take("on time", P("/framesOnTimeShare"));
    take("scale mean", P("/graphics/resolutionScale/mean"));
    take("peak RSS MB", P("/peakMemoryMB"));
    take("driver code MB", P("/residentMemoryMB/driverCode"));
    take("game peak MB", P("/memoryMB/gamePeak"));
    take("game heap MB", P("/memoryMB/gameHeapPeak"));
    take("GL textures MB", P("/memoryMB/gpuObjectsPeak/textures"));
    take("GL targets MB", P("/memoryMB/gpuObjectsPeak/renderTargets"));
    take("GL buffers MB", P("/memoryMB/gpuObjectsPeak/vertexBuffers"));
    return f;
}

const char* const kFigureOrder[] = {
    "p50 ms",         "p99 ms",         "on time",       "scale mean",
    "peak RSS MB",    "driver code MB", "game peak MB",  "game heap MB",
    "GL textures MB", "GL targets MB",  "GL buffers MB",
};

std::vector<std::string> Split(const std::string& text) {
    std::vector<std::string> parts;
    std::stringstream in(text);
    for (std::string part; std::getline(in, part, ',');)
        if (!part.empty()) parts.push_back(part);
    return parts;
}

}  // namespace

int main(int argc, char** argv) {
    double seconds = 20.0;
    int rounds = 3;
    bool autoplay = false, vsync = false;
    std::vector<std::string> qualities{"Low", "Medium", "High", "Auto"};
    fs::path game = bench::BuiltGame();
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const bool more = i + 1 < argc;
        if (a == "--seconds" && more) {
            seconds = std::atof(argv[++i]);
        } else if (a == "--rounds" && more) {
            rounds = std::max(1, std::atoi(argv[++i]));
        } else if (a == "--only" && more) {
            qualities = Split(argv[++i]);
        } else if (a == "--game" && more) {
            game = argv[++i];
        } else if (a == "--autoplay") {
            autoplay = true;
        } else if (a == "--vsync") {
            vsync = true;
        } else {
            std::fprintf(stderr,
                         "usage: quality_bench [--seconds S] [--rounds N] [--autoplay] [--vsync] "
                         "[--only Low,Medium,High,Auto] [--game PATH]\n");
            return 2;
        }
    }
    if (!std::getenv("DISPLAY")) {
        std::fprintf(stderr, "quality_bench: no display; run it under xvfb-run -a -s \"-screen 0 "
                             "1280x720x24\"\n");
        return 2;
    }
    testsupport::TempDir folder("quality-bench");
    std::map<std::string, std::map<std::string, std::vector<double>>> series;
    std::map<std::string, std::map<std::string, int>> endedAt;  // Auto's last preset
    int failures = 0;
    for (int round = 0; round < rounds; ++round) {
        for (const std::string& q : qualities) {
            const fs::path data = folder.path() / (q + "-" + std::to_string(round));
            const fs::path config = folder.path() / (q + ".json");
            std::ofstream(config) << nlohmann::json{
                {"ads", {{"pingHost", "127.0.0.1"}}},
                {"adNetwork", {{"startDelay", 600}}},
                {"render", {{"quality", q}}},
            };
            std::vector<std::string> args{"--level",    "0",
                                          "--seed",     "42",
                                          "--seconds",  std::to_string(seconds),
                                          "--data-dir", data.string(),
                                          "--config",   config.string(),
                                          "--report"};
            if (autoplay) args.push_back("--autoplay");
            if (!vsync) args.push_back("--no-vsync");
            bench::ChildRun run;
            const bool ok = bench::RunChild(game, args, run);
            // The report is the last line; anything the game printed before it is not.
            const size_t at = run.out.rfind("\n{");
            const std::string last = at == std::string::npos ? run.out : run.out.substr(at + 1);
            const nlohmann::json report = nlohmann::json::parse(last, nullptr, false);
            if (!ok || !report.is_object()) {
                std::fprintf(stderr, "quality_bench: %s round %d failed\n", q.c_str(), round + 1);
                ++failures;
                continue;
            }
            for (const auto& [name, value] : Figures(report)) series[q][name].push_back(value);
            ++endedAt[q][report.value("/graphics/preset"_json_pointer, std::string("?"))];
            std::fprintf(stderr, "quality_bench: %s round %d: p50 %.1f ms, on time %.3f\n",
                         q.c_str(), round + 1, Figures(report)["p50 ms"],
                         Figures(report)["on time"]);
        }
    }
    std::printf("level 0, 1280 x 720, %.0f s a run, %d rounds%s%s; medians\n", seconds, rounds,
                autoplay ? ", the marksman playing" : ", idle", vsync ? ", vsync" : "");
    std::printf("%-16s", "");
    for (const std::string& q : qualities) std::printf("%10s", q.c_str());
    std::printf("\n");
    for (const char* name : kFigureOrder) {
        std::printf("%-16s", name);
        for (const std::string& q : qualities) std::printf("%10.3g", Median(series[q][name]));
        std::printf("\n");
    }
    std::printf("%-16s", "ended at");
    for (const std::string& q : qualities) {
        std::string ends;
        for (const auto& [preset, n] : endedAt[q])
            ends += (ends.empty() ? "" : "/") + preset + (n > 1 ? "x" + std::to_string(n) : "");
        std::printf("%10s", ends.c_str());
    }
    std::printf("\n");
    return failures == 0 ? 0 : 1;
}
