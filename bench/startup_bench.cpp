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
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/support/TempDir.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

struct Sample {
    double exitMs = 0.0;  // spawn to the exit
    double peakMB = 0.0;  // the child's peak resident memory
    std::string out;      // what it printed
};

// One run of `program` with `args`; false when it could not run or failed.
bool RunOnce(const fs::path& program, const std::vector<std::string>& args, Sample& out) {
    std::vector<std::string> storage{program.string()};
    storage.insert(storage.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& s : storage) argv.push_back(s.data());
    argv.push_back(nullptr);

    int pipeFds[2];
    if (pipe(pipeFds) != 0) return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 1);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const Clock::time_point start = Clock::now();
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(pipeFds[1]);
    if (spawned != 0) {
        close(pipeFds[0]);
        return false;
    }
    char buf[4096];
    for (ssize_t n; (n = read(pipeFds[0], buf, sizeof buf)) > 0;)
        out.out.append(buf, static_cast<size_t>(n));
    close(pipeFds[0]);
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid) return false;
    out.exitMs = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    out.peakMB = static_cast<double>(usage.ru_maxrss) / 1024.0;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

double Median(std::vector<double> v) {
    if (v.empty()) return 0.0;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]);
}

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
    std::vector<fs::path> programs{fs::canonical("/proc/self/exe").parent_path().parent_path() /
                                   "app" / "ridgeline"};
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
                Sample timed, reported;
                if (!RunOnce(programs[p], withData("timed"), timed)) {
                    ++series.failures;
                    continue;
                }
                series.exitMs.push_back(timed.exitMs);
                series.peakMB.push_back(timed.peakMB);
                std::vector<std::string> withReport = withData("reported");
                withReport.push_back("--report");
                if (RunOnce(programs[p], withReport, reported)) series.AddReport(reported.out);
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
                        programs[p].string().c_str(), Median(r.exitMs), Median(r.peakMB));
            if (r.failures) std::printf("  %d failed", r.failures);
            std::printf("\n");
            for (const auto& [name, v] : r.own)
                std::printf("%10s%-22s %8.2f\n", "", name.c_str(), Median(v));
        }
        for (size_t p = 1; p < programs.size(); ++p) {
            const Series& a = results[{0, s}];
            const Series& b = results[{p, s}];
            std::printf("%-8s ratio this / other: time %.2f, memory %.2f\n",
                        scenes[s].first.c_str(),
                        Median(a.exitMs) / std::max(Median(b.exitMs), 1e-9),
                        Median(a.peakMB) / std::max(Median(b.peakMB), 1e-9));
        }
    }
    return 0;
}
