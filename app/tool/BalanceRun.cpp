/*
 * Plays each combination of level, rifle, skill and seed as its own headless game process and
 * gathers the reports into a table, written as JSON, CSV and three charts. RunBalance checks the
 * program, makes the folders and writes one config that the games share. Its loop then fills the
 * free job slots, reaps processes as they end and has Collect parse what each wrote to standard
 * output. The scratch folder holds that output, so it must stay until the last game has been
 * collected.
 */
#include "app/tool/BalanceRun.h"

#include <fcntl.h>
#include <sched.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <system_error>
#include <thread>

#include "app/OptionChecks.h"
#include "app/tool/BalanceCharts.h"
#include "app/tool/BalanceTable.h"
#include "engine/base/TextEscape.h"
#include "engine/platform/Platform.h"
#include "engine/serialization/AtomicFile.h"

extern char** environ;

namespace tool {
namespace {

using Clock = std::chrono::steady_clock;

struct Game {
    int level = 0, rifle = 0;
    std::string skill;
    uint64_t seed = 0;
    std::filesystem::path folder;  // its data folder and where its output goes
    pid_t pid = -1;
};

// Rounds to the nearest second, then drops the seconds from an hour up: 59.6 gives "1m00s" and
// 3725 gives "1h02m".
std::string Duration(double seconds) {
    const int s = static_cast<int>(seconds + 0.5);
    char buf[32];
    if (s >= 3600)
        std::snprintf(buf, sizeof buf, "%dh%02dm", s / 3600, s / 60 % 60);
    else
        std::snprintf(buf, sizeof buf, "%dm%02ds", s / 60, s % 60);
    return buf;
}

// One line that redraws itself on a terminal; elsewhere (a log, CI) a line per tenth.
class Progress {
public:
    explicit Progress(int total) : total_(total), tty_(::isatty(2) == 1), start_(Clock::now()) {}
    void Show(int done, bool force = false) {
        const double elapsed = std::chrono::duration<double>(Clock::now() - start_).count();
        // Assumes the remaining games take as long as the average so far: 10 of 40 done in 60 s
        // leaves 60 / 10 * 30 = 180 s. With none done there is no rate yet, and "?" is shown.
        const double left = done > 0 ? elapsed / done * (total_ - done) : 0.0;
        if (tty_) {
            constexpr int kWidth = 30;
            // Whole characters, rounded down: 10 of 40 games fill 7 of the 30. A run of no games
            // draws a full bar instead of dividing by zero.
            const int filled = total_ > 0 ? done * kWidth / total_ : kWidth;
            std::fprintf(stderr, "\r[%s%s] %d/%d games  %s elapsed  %s left ",
                         std::string(filled, '#').c_str(),
                         std::string(kWidth - filled, '.').c_str(), done, total_,
                         Duration(elapsed).c_str(), done > 0 ? Duration(left).c_str() : "?");
            if (done == total_) std::fputc('\n', stderr);
            std::fflush(stderr);
            return;
        }
        // The main loop calls this several times a second, so a log gets a line just when the
        // tenth changes: with 40 games, at 0, 4, 8 and so on.
        const int tenth = total_ > 0 ? done * 10 / total_ : 10;
        if (tenth == lastTenth_ && !force) return;
        lastTenth_ = tenth;
        std::fprintf(stderr, "balance: %d/%d games, %s elapsed, %s left\n", done, total_,
                     Duration(elapsed).c_str(), done > 0 ? Duration(left).c_str() : "?");
    }

private:
    int total_;
    bool tty_;
    Clock::time_point start_;
    int lastTenth_ = -1;
};

int CoresAvailable() {
    // The affinity mask counts the cores this process may run on, which can be fewer than the
    // machine has. The fallback may report 0 when the count is unknown, so the result is held to
    // at least 1.
    cpu_set_t set;
    if (sched_getaffinity(0, sizeof set, &set) == 0) return std::max(1, CPU_COUNT(&set));
    return std::max(1u, std::thread::hardware_concurrency());
}

bool WriteGameConfig(const std::filesystem::path& from, const std::filesystem::path& to) {
    nlohmann::json config = nlohmann::json::object();
    if (!from.empty()) {
        std::ifstream in(from);
        if (!in) {
            std::fprintf(stderr, "ridgeline-tool: cannot read --config \"%s\"\n",
                         engine::TextEscape::ForTerminal(from.string()).c_str());
            return false;
        }
        // With exceptions turned off, a syntax error yields a discarded value, which is no object
        // either, so the one check below covers both bad JSON and a wrong top-level type.
        config = nlohmann::json::parse(in, nullptr, false);
        if (!config.is_object()) {
            std::fprintf(stderr, "ridgeline-tool: --config \"%s\" is not a JSON object\n",
                         engine::TextEscape::ForTerminal(from.string()).c_str());
            return false;
        }
    }
    std::ofstream out(to);
    out << GameConfigFor(std::move(config)).dump(2) << "\n";
    return static_cast<bool>(out);
}

// Starts one game without waiting for it and leaves its process id in g, which the caller needs to
// match the exit to the game. On false there is no child to wait for.
bool Spawn(Game& g, const std::filesystem::path& program, const std::filesystem::path& config,
           double secondsLimit) {
    std::error_code ec;
    std::filesystem::create_directories(g.folder, ec);
    if (ec) return false;
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%g", secondsLimit);
    std::vector<std::string> args{program.string(),
                                  "--headless",
                                  "--autoplay",
                                  "--until-level-end",
                                  "--report",
                                  "--level=" + std::to_string(g.level),
                                  "--weapon=" + std::to_string(g.rifle),
                                  "--skill=" + g.skill,
                                  "--seed=" + std::to_string(g.seed),
                                  std::string("--seconds=") + seconds,
                                  "--data-dir=" + g.folder.string(),
                                  "--config=" + config.string()};
    // These pointers lead into the strings of args, so args must not change or go away before
    // posix_spawn returns. The list has to end with a null pointer.
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    const std::string outPath = (g.folder / "report.out").string();
    // The child reads nothing from the terminal and its error output is dropped, so parallel games
    // cannot break up the progress line. Standard output goes to the file that Collect reads.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const int spawned = posix_spawn(&g.pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return spawned == 0;
}

// Call it once the process has ended, when its output is complete. A crash or a non-zero exit
// means no result, even if a report was written before it.
std::optional<GameResult> Collect(const Game& g, int status) {
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
    std::ifstream in(g.folder / "report.out");
    std::stringstream text;
    text << in.rdbuf();
    auto result = ParseGameReport(text.str());
    if (result) {
        // What was asked wins over what the report says, should they ever differ.
        result->level = g.level;
        result->rifle = g.rifle;
        result->skill = g.skill;
        result->seed = g.seed;
    }
    return result;
}

bool WriteText(const std::filesystem::path& path, const std::string& text) {
    auto written = engine::AtomicFile::Write(path, text);
    if (!written)
        std::fprintf(stderr, "ridgeline-tool: cannot write \"%s\": %s\n",
                     engine::TextEscape::ForTerminal(path.string()).c_str(),
                     engine::TextEscape::ForTerminal(written.error()).c_str());
    return static_cast<bool>(written);
}

}  // namespace

// Accepts any JSON value: a root or an "ads" entry that is not an object is replaced by an empty
// one. The ping host is filled in just when the key is absent, so a config that names its own
// keeps it; the default is the local machine.
nlohmann::json GameConfigFor(nlohmann::json config) {
    if (!config.is_object()) config = nlohmann::json::object();
    nlohmann::json& ads = config["ads"];
    if (!ads.is_object()) ads = nlohmann::json::object();
    if (!ads.contains("pingHost")) ads["pingHost"] = "127.0.0.1";
    return config;
}

// Reads lists such as "1-3,5" as 1, 2, 3, 5. Numbers keep the order they are written in and
// repeats are dropped, so "3,1-3" gives 3, 1, 2. One bad item, a reversed range or a number
// outside lo to hi rejects the whole list, as does empty text.
std::optional<std::vector<int>> ParseNumberList(std::string_view text, int lo, int hi) {
    std::vector<int> out;
    const auto number = [](std::string_view t, int& v) {
        // Six digits at most keep the value at or below 999999, so the sum cannot overflow an int.
        if (t.empty() || t.size() > 6) return false;
        v = 0;
        for (char c : t) {
            if (c < '0' || c > '9') return false;
            v = v * 10 + (c - '0');
        }
        return true;
    };
    while (!text.empty()) {
        const std::size_t comma = text.find(',');
        const std::string_view part = text.substr(0, comma);
        text = comma == std::string_view::npos ? std::string_view() : text.substr(comma + 1);
        // After a closing comma nothing is left and the loop would simply end, accepting the list,
        // so this case needs its own test.
        if (comma != std::string_view::npos && text.empty()) return std::nullopt;  // "1,"
        // Splitting at the first dash leaves "-3" with an empty left side and "1-2-3" with "2-3"
        // on the right; number refuses both.
        const std::size_t dash = part.find('-');
        int a = 0, b = 0;
        if (dash == std::string_view::npos) {
            if (!number(part, a)) return std::nullopt;
            b = a;
        } else if (!number(part.substr(0, dash), a) || !number(part.substr(dash + 1), b) || b < a) {
            return std::nullopt;
        }
        if (a < lo || b > hi) return std::nullopt;
        for (int v = a; v <= b; ++v)
            if (std::find(out.begin(), out.end(), v) == out.end()) out.push_back(v);
    }
    if (out.empty()) return std::nullopt;
    return out;
}

int RunBalance(const BalanceOptions& o) {
    const std::filesystem::path program =
        o.game.empty() ? engine::Platform::ExecutablePath().parent_path() / "ridgeline" : o.game;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(program, ec)) {
        std::fprintf(stderr,
                     "ridgeline-tool: the game is not at \"%s\"; build it, or give --game PATH\n",
                     engine::TextEscape::ForTerminal(program.string()).c_str());
        return 1;
    }
    std::filesystem::create_directories(o.out, ec);
    if (ec) {
        std::fprintf(stderr, "ridgeline-tool: cannot make the folder \"%s\": %s\n",
                     engine::TextEscape::ForTerminal(o.out.string()).c_str(), ec.message().c_str());
        return 1;
    }
    // The games' own data folders live in a scratch folder removed at the end.
    char scratchTemplate[] = "/tmp/ridgeline-balance-XXXXXX";
    // mkdtemp writes the unique name into the array itself, so the template must be writable, and
    // two runs at once get different folders.
    const char* scratchName = ::mkdtemp(scratchTemplate);
    if (!scratchName) {
        std::fprintf(stderr, "ridgeline-tool: cannot make a scratch folder in /tmp\n");
        return 1;
    }
    const std::filesystem::path scratch = scratchName;
    const std::filesystem::path config = scratch / "config.json";
    if (!WriteGameConfig(o.config, config)) {
        std::filesystem::remove_all(scratch, ec);
        return 1;
    }

    std::vector<Game> games;
    for (int level : o.levels)
        for (int rifle : o.rifles)
            for (const std::string& skill : o.skills)
                for (int seed = 1; seed <= o.seeds; ++seed) {
                    Game g{level, rifle, skill, static_cast<uint64_t>(seed), {}, -1};
                    // The size before the push is the index this game will have, so folder names
                    // are unique.
                    g.folder = scratch / ("game" + std::to_string(games.size()));
                    games.push_back(std::move(g));
                }
    // Zero or less asks for one game per available core.
    const int jobs = o.jobs > 0 ? o.jobs : CoresAvailable();
    std::fprintf(
        stderr,
        "balance: %zu games (%zu levels x %zu rifles x %zu skills x %d seeds), %d at a time\n",
        games.size(), o.levels.size(), o.rifles.size(), o.skills.size(), o.seeds, jobs);

    Progress progress(static_cast<int>(games.size()));
    progress.Show(0, true);
    // By game, not by the order they finish in: the table is the same however the
    // processes were scheduled.
    std::vector<std::optional<GameResult>> byGame(games.size());
    std::map<pid_t, std::size_t> running;
    std::size_t next = 0;
    int done = 0, failed = 0;
    const auto started = Clock::now();
    while (done < static_cast<int>(games.size())) {
        while (running.size() < static_cast<std::size_t>(jobs) && next < games.size()) {
            Game& g = games[next];
            if (Spawn(g, program, config, o.secondsLimit)) {
                running[g.pid] = next;
            } else {
                // A game that never started counts as done too; otherwise the outer loop would
                // wait for it forever.
                ++failed;
                ++done;
                std::fprintf(stderr,
                             "%sbalance: cannot start \"%s\" for level %d, rifle %d, %s, seed %llu "
                             "(is /tmp full, or the process limit reached? try fewer --jobs)\n",
                             ::isatty(2) ? "\n" : "",
                             engine::TextEscape::ForTerminal(program.string()).c_str(), g.level,
                             g.rifle, g.skill.c_str(), static_cast<unsigned long long>(g.seed));
            }
            ++next;
        }
        int status = 0;
        // Takes whichever child has ended, without blocking. While none has, the loop sleeps 200
        // ms and redraws the elapsed time; after a game is collected it goes straight back to
        // refill the slot.
        const pid_t pid = ::waitpid(-1, &status, WNOHANG);
        if (pid <= 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            progress.Show(done);
            continue;
        }
        const auto it = running.find(pid);
        if (it == running.end()) continue;
        const std::size_t index = it->second;
        const Game& g = games[index];
        byGame[index] = Collect(g, status);
        // Frees the job slot. The system may give the same process id to a later game, so the old
        // entry must be gone before the next start.
        running.erase(it);
        ++done;
        if (!byGame[index]) {
            ++failed;
            std::fprintf(stderr, "%sbalance: level %d, rifle %d, %s, seed %llu gave no report%s\n",
                         ::isatty(2) ? "\n" : "", g.level, g.rifle, g.skill.c_str(),
                         static_cast<unsigned long long>(g.seed),
                         WIFSIGNALED(status) ? " (it crashed)" : "");
        }
        progress.Show(done);
    }
    std::filesystem::remove_all(scratch, ec);

    // Drops the empty entries and keeps the rest in game order; the games without a result reach
    // the table as the failed count.
    std::vector<GameResult> results;
    for (std::optional<GameResult>& r : byGame)
        if (r) results.push_back(std::move(*r));
    const BalanceTable table = BalanceTable::Of(results, failed, o.skills);
    nlohmann::json json = table.ToJson();
    json["run"] = {{"games", games.size()},
                   {"jobs", jobs},
                   {"seeds", o.seeds},
                   {"secondsLimit", o.secondsLimit},
                   {"wallSeconds", std::chrono::duration<double>(Clock::now() - started).count()}};
    // Stops at the first file that cannot be written. WriteText has then printed the reason, and
    // the files before it remain.
    bool ok = WriteText(o.out / "balance.json", json.dump(2) + "\n") &&
              WriteText(o.out / "balance.csv", table.ToCsv()) &&
              WriteText(o.out / "completion.svg", CompletionChart(table).Render()) &&
              WriteText(o.out / "time.svg", TimeChart(table).Render()) &&
              WriteText(o.out / "hits-per-kill.svg", HitsPerKillChart(table).Render());
    if (!ok) return 1;
    std::printf("balance: %zu games played (%d gave no report) in %s; table in %s\n",
                results.size(), failed,
                Duration(std::chrono::duration<double>(Clock::now() - started).count()).c_str(),
                engine::TextEscape::ForTerminal(o.out.string()).c_str());
    return 0;
}

}  // namespace tool
