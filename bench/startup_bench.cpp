// The headless start-up of the real executable: from spawning `ridgeline --headless`
// with a fresh data folder to the end of the first frame of level 0 (`--level 0`) and
// of the menu (`--menu`), and the peak resident memory until then. Aim: 50 ms and
// 40 MB. Each run is a new process, so the loader's work and every cold path count.
//
//   taskset -c CORE startup_bench [--runs N] [--against OTHER_RIDGELINE]
//
// Two figures are taken from outside, on a run with `--frames 1` and no report: the
// time from the spawn to the exit (the first frame and the teardown after it) and the
// process's peak resident memory (wait4). A second run with `--report` gives the
// game's own figures: `startup.totalMs` (the process's start to the end of the first
// frame) with its phases and `startup.peakResidentMemoryMB`. With --against the other
// build runs interleaved with this one, run by run, and the table ends with the
// ratios of the medians.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "ChildRun.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;

struct Series {
    std::vector<double> exitMs, peakMB;
    // The game's own figures, in the order it gives them (an older build gives fewer).
    std::vector<std::pair<std::string, std::vector<double>>> own;
    int failures = 0;

    void AddOwn(const std::string& name, const nlohmann::json& value) {
        if (!value.is_number()) return;
        auto it =
            std::find_if(own.begin(), own.end(), [&](const auto& o) { return o.first == name; });
        if (it == own.end()) it = own.insert(own.end(), {name, {}});
        it->second.push_back(value.get<double>());
    }
    void AddReport(const std::string& text) {
        const nlohmann::json report = nlohmann::json::parse(text, nullptr, false);
        if (!report.is_object()) return;
        AddOwn("startupMs", report.value("startupMs", nlohmann::json()));
        const nlohmann::json startup = report.value("startup", nlohmann::json());
        if (!startup.is_object()) return;
        AddOwn("peakResidentMemoryMB", startup.value("peakResidentMemoryMB", nlohmann::json()));
        AddOwn("beforeMainMs", startup.value("beforeMainMs", nlohmann::json()));
        const nlohmann::json phases = startup.value("phasesMs", nlohmann::json());
        if (!phases.is_object()) return;
        for (auto it = phases.begin(); it != phases.end(); ++it) AddOwn("  " + it.key(), *it);
    }
};

}  // namespace

int main(int argc, char** argv) {
    int runs = 15;
    std::vector<fs::path> programs{bench::BuiltGame()};
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--runs" && i + 1 < argc) {
            runs = std::max(1, std::atoi(argv[++i]));
        } else if (a == "--against" && i + 1 < argc) {
            programs.emplace_back(argv[++i]);
        } else {
            std::fprintf(stderr, "usage: startup_bench [--runs N] [--against OTHER_RIDGELINE]\n");
            return 2;
        }
    }
    const testsupport::TempDir scratch("startup-bench");
    const fs::path config = scratch.path() / "config.json";
    // Nothing leaves the machine: the ad timer's echo goes to the loopback.
    std::ofstream(config) << R"({"ads": {"pingHost": "127.0.0.1"}})";

    const std::vector<std::pair<std::string, std::vector<std::string>>> scenes{
        {"level 0", {"--level", "0"}}, {"menu", {"--menu"}}};
    std::map<std::pair<size_t, size_t>, Series> results;  // (program, scene)
    for (int run = 0; run < runs; ++run) {
        for (size_t s = 0; s < scenes.size(); ++s) {
            for (size_t p = 0; p < programs.size(); ++p) {
                const fs::path data =
                    scratch.path() / ("data-" + std::to_string(run) + "-" + std::to_string(s) +
                                      "-" + std::to_string(p));
                std::vector<std::string> args{"--headless", "--config", config.string(), "--frames",
                                              "1"};
                args.insert(args.end(), scenes[s].second.begin(), scenes[s].second.end());
                Series& series = results[{p, s}];
                // A fresh data folder for each: nothing a run saved helps the next.
                auto withData = [&](const char* tag) {
                    std::vector<std::string> a = args;
                    a.insert(a.end(), {"--data-dir", (data / tag).string()});
                    return a;
                };
                bench::ChildRun timed, reported;
                if (!bench::RunChild(programs[p], withData("timed"), timed)) {
                    ++series.failures;
                    continue;
                }
                series.exitMs.push_back(timed.exitMs);
                series.peakMB.push_back(timed.peakMB);
                std::vector<std::string> withReport = withData("reported");
                withReport.push_back("--report");
                if (bench::RunChild(programs[p], withReport, reported))
                    series.AddReport(reported.out);
            }
        }
    }

    std::printf("headless start-up, medians of %d runs: spawn to exit after the first frame, "
                "peak resident memory; then the game's own figures\n",
                runs);
    for (size_t s = 0; s < scenes.size(); ++s) {
        for (size_t p = 0; p < programs.size(); ++p) {
            const Series& r = results[{p, s}];
            std::printf("%-8s %-56s %7.1f ms %6.1f MB", scenes[s].first.c_str(),
                        programs[p].string().c_str(), bench::Median(r.exitMs),
                        bench::Median(r.peakMB));
            if (r.failures) std::printf("  %d failed", r.failures);
            std::printf("\n");
            for (const auto& [name, v] : r.own)
                std::printf("%10s%-22s %8.2f\n", "", name.c_str(), bench::Median(v));
        }
        for (size_t p = 1; p < programs.size(); ++p) {
            const Series& a = results[{0, s}];
            const Series& b = results[{p, s}];
            std::printf("%-8s ratio this / other: time %.2f, memory %.2f\n",
                        scenes[s].first.c_str(),
                        bench::Median(a.exitMs) / std::max(bench::Median(b.exitMs), 1e-9),
                        bench::Median(a.peakMB) / std::max(bench::Median(b.peakMB), 1e-9));
        }
    }
    return 0;
}
