// The frame's own cost in a real game, headless: the marksman plays a whole level
// (`--autoplay --until-level-end`) with the bullet camera off, and the game's report
// gives the frame times' 50th and 99th percentile. Each run is a new process with a
// fresh data folder; with --against the other build plays the same level and seed
// interleaved with this one, run by run, and the table ends with the ratios of the
// medians (this / other), so both builds meet the same load on the machine.
//
//   taskset -c CORE frame_cost_bench [--runs N] [--level L] [--seed S] [--weapon W]
//                                    [--against OTHER_RIDGELINE]
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "ChildRun.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;

struct Series {
    std::vector<double> p50, p99, max, frames, seconds, runMs;
    int completed = 0, failures = 0;

    void Add(const bench::ChildRun& run) {
        const nlohmann::json r = nlohmann::json::parse(bench::LastLine(run.out), nullptr, false);
        const nlohmann::json times = r.is_object() ? r.value("frameTimeMs", nlohmann::json()) : r;
        if (!times.is_object()) {
            ++failures;
            return;
        }
        p50.push_back(times.value("p50", 0.0));
        p99.push_back(times.value("p99", 0.0));
        max.push_back(times.value("max", 0.0));
        frames.push_back(r.value("frames", 0.0));
        seconds.push_back(r.value("simulatedSeconds", 0.0));
        runMs.push_back(run.exitMs);
        completed += r.value("levelCompleted", false) ? 1 : 0;
    }
};

double Ratio(double a, double b) {
    return b > 0.0 ? a / b : 0.0;
}

}  // namespace

int main(int argc, char** argv) {
    int runs = 5;
    std::string level = "0", seed = "42", weapon = "0";
    std::vector<fs::path> programs{bench::BuiltGame()};
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const bool hasValue = i + 1 < argc;
        if (a == "--runs" && hasValue) {
            runs = std::max(1, std::atoi(argv[++i]));
        } else if (a == "--level" && hasValue) {
            level = argv[++i];
        } else if (a == "--seed" && hasValue) {
            seed = argv[++i];
        } else if (a == "--weapon" && hasValue) {
            weapon = argv[++i];
        } else if (a == "--against" && hasValue) {
            programs.emplace_back(argv[++i]);
        } else {
            std::fprintf(stderr,
                         "usage: frame_cost_bench [--runs N] [--level L] [--seed S] [--weapon W] "
                         "[--against OTHER_RIDGELINE]\n");
            return 2;
        }
    }
    const testsupport::TempDir scratch("frame-cost-bench");
    const fs::path config = scratch.path() / "config.json";
    // Nothing leaves the machine (the ad timer's echo goes to the loopback), and no
    // shot is filmed in slow motion: the frames are the level's own.
    std::ofstream(config) << R"({"ads": {"pingHost": "127.0.0.1"}, )"
                          << R"("actionCamera": {"enabled": false}})";

    std::vector<Series> results(programs.size());
    for (int run = 0; run < runs; ++run) {
        for (size_t p = 0; p < programs.size(); ++p) {
            const fs::path data =
                scratch.path() / ("data-" + std::to_string(run) + "-" + std::to_string(p));
            bench::ChildRun child;
            const bool ok =
                bench::RunChild(programs[p],
                                {"--headless", "--autoplay", "--until-level-end", "--report",
                                 "--level", level, "--weapon", weapon, "--seed", seed, "--config",
                                 config.string(), "--data-dir", data.string()},
                                child);
            if (ok)
                results[p].Add(child);
            else
                ++results[p].failures;
        }
    }

    std::printf("marksman, level %s, rifle %s, seed %s, bullet camera off: medians of %d runs\n",
                level.c_str(), weapon.c_str(), seed.c_str(), runs);
    std::printf("%-56s %9s %9s %9s %7s %8s %9s %5s\n", "build", "p50 ms", "p99 ms", "max ms",
                "frames", "sim s", "run ms", "done");
    for (size_t p = 0; p < programs.size(); ++p) {
        const Series& r = results[p];
        std::printf("%-56s %9.3f %9.3f %9.2f %7.0f %8.1f %9.0f %2d/%d", programs[p].c_str(),
                    bench::Median(r.p50), bench::Median(r.p99), bench::Median(r.max),
                    bench::Median(r.frames), bench::Median(r.seconds), bench::Median(r.runMs),
                    r.completed, static_cast<int>(r.p50.size()));
        if (r.failures) std::printf("  %d failed", r.failures);
        std::printf("\n");
    }
    for (size_t p = 1; p < programs.size(); ++p)
        std::printf("ratio this / other: p50 %.2f, p99 %.2f, whole level %.2f\n",
                    Ratio(bench::Median(results[0].p50), bench::Median(results[p].p50)),
                    Ratio(bench::Median(results[0].p99), bench::Median(results[p].p99)),
                    Ratio(bench::Median(results[0].runMs), bench::Median(results[p].runMs)));
    return 0;
}
