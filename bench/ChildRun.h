// ChildRun: runs one build of the game as a child process and keeps what it printed,
// for the benchmarks that set two builds side by side (this one and --against).
#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace bench {

struct ChildRun {
    double exitMs = 0.0;  // spawn to the exit
    double peakMB = 0.0;  // the child's peak resident memory
    std::string out;      // its standard output; standard error is dropped
};

// The game built beside the benchmarks: build/<preset>/bench/x -> build/<preset>/app/ridgeline.
inline std::filesystem::path BuiltGame() {
    return std::filesystem::canonical("/proc/self/exe").parent_path().parent_path() / "app" /
           "ridgeline";
}

// One run of `program` with `args` (no shell in between); false when it could not
// start or did not exit with 0. The child inherits this process's CPU affinity, so
// a benchmark run under `taskset` pins both builds to the same cores.
inline bool RunChild(const std::filesystem::path& program, const std::vector<std::string>& args,
                     ChildRun& out) {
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
    const auto start = std::chrono::steady_clock::now();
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
    out.exitMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    out.peakMB = static_cast<double>(usage.ru_maxrss) / 1024.0;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The last line of a child's output (the game's --report object is its last line).
inline std::string LastLine(const std::string& text) {
    const size_t last = text.find_last_not_of('\n');
    if (last == std::string::npos) return {};
    const size_t newline = text.rfind('\n', last);
    const size_t first = newline == std::string::npos ? 0 : newline + 1;
    return text.substr(first, last + 1 - first);
}

inline double Median(std::vector<double> v) {
    if (v.empty()) return 0.0;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]);
}

}  // namespace bench
