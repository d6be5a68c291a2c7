/*
 * Answers questions about the host and performs a few requests on it. A value that has been set
 * wins over detection; the system description, memory size and folder verdict are kept after their
 * first lookup, while network state is asked for again on each call. Opening a page runs from
 * address check to process spawn to a worker thread that collects the exit status. Pause and focus
 * reports pass through two queues, filled by the Notify methods and emptied one change per Poll
 * call. None of this shared state is locked.
 */
#include "engine/platform/Platform.h"

#include "engine/threads/WorkerThread.h"
#include "engine/util/Log.h"

#include <fcntl.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <pwd.h>
#include <spawn.h>
#include <sys/utsname.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>

extern char** environ;

namespace engine {

namespace fs = std::filesystem;

namespace {

std::string ErrnoText(int error) {
    return std::strerror(error);
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != prefix[i]) return false;
    }
    return true;
}

bool IsModemInterface(std::string_view name) {
    // Names are compared by their beginning, so numbered interfaces such as "ppp0" or "wwan0"
    // count. The comparison is case-sensitive.
    for (std::string_view prefix : {"wwan", "rmnet", "ppp", "ccmni", "pdp"})
        if (name.substr(0, prefix.size()) == prefix) return true;
    return false;
}

}  // namespace

fs::path Platform::DataFolder() const {
    return dataFolder_ ? *dataFolder_ : DefaultDataFolder();
}

fs::path Platform::DefaultDataFolder() {
    // The XDG base-directory rules say a relative XDG_DATA_HOME is to be ignored.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && xdg[0] == '/')
        return fs::path(xdg) / "ridgeline";
    const char* home = std::getenv("HOME");
    if (!home || home[0] == '\0') {
        // The entry lives in storage the C library reuses, so `home` has to be copied into a path
        // before another password lookup; the return below does that.
        if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) home = pw->pw_dir;
    }
    if (home && home[0] != '\0') return fs::path(home) / ".local" / "share" / "ridgeline";
    // Last resort when neither the environment nor the user's password entry names a home: a
    // folder relative to the working folder.
    return fs::path("ridgeline-data");
}

fs::path Platform::ExecutablePath() {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::path() : exe;
}

fs::path Platform::FindShippedFile(const fs::path& relative) {
    return FindShippedFile(relative, ExecutablePath());
}

fs::path Platform::FindShippedFile(const fs::path& relative, const fs::path& executable) {
    if (executable.empty()) return {};
    const fs::path bin = executable.parent_path();
    std::error_code ec;
    // With the executable at /usr/bin/game and "config/remote.json", this tries
    // /usr/bin/config/remote.json, then /usr/share/ridgeline/config/remote.json. A lookup error
    // counts as not found, so the second place still gets its turn.
    for (const fs::path& candidate :
         {bin / relative, bin.parent_path() / "share" / "ridgeline" / relative})
        if (fs::is_regular_file(candidate, ec)) return candidate;
    return {};
}

Result<void> Platform::EnsureDataFolder() const {
    const fs::path folder = DataFolder();
    const std::string shown = folder.string();
    if (folder.empty()) return Error("data folder is not set (empty path)");

    std::error_code ec;
    // The return value is also false for a folder that already exists, so only `ec` tells a
    // failure.
    fs::create_directories(folder, ec);
    if (ec) return Error("data folder '" + shown + "' cannot be created: " + ec.message());
    if (!fs::is_directory(folder, ec))
        return Error("data folder '" + shown + "' is not a directory");

    // access(W_OK) lies for root and for read-only mounts; a real file does not.
    std::string probe = (folder / ".write-test-XXXXXX").string();
    // mkstemp writes the chosen name over the X's, hence the mutable string, and creates a new
    // file, so it cannot overwrite one that is already there.
    const int fd = mkstemp(probe.data());
    if (fd < 0) return Error("data folder '" + shown + "' is not writable: " + ErrnoText(errno));
    const bool wrote = ::write(fd, "ok", 2) == 2;
    // Saved at once, because close and unlink may change errno before the message is built.
    const int writeErrno = errno;
    ::close(fd);
    ::unlink(probe.c_str());
    if (!wrote)
        return Error("data folder '" + shown + "' is not writable: " + ErrnoText(writeErrno));
    return {};
}

const std::string& Platform::DataFolderProblem() const {
    // An empty string is a kept answer too, meaning no problem. SetDataFolder drops the answer,
    // which also ends the life of the string returned here.
    if (!folderProblem_) folderProblem_ = CheckDataFolder(DataFolder());
    return *folderProblem_;
}

std::string Platform::CheckDataFolder(const fs::path& folder) {
    if (folder.empty()) return "no data folder is set";
    // The folder itself may not exist before the first save; then the nearest
    // folder above it must be one it can be made in. Above the first part of a
    // relative path is the working folder.
    fs::path probe = folder;
    std::error_code ec;
    // If only /a exists, /a/b/c is tried as /a/b/c, /a/b and then /a; a relative "saves/slot" ends
    // at ".". A missing entry leaves `ec` clear and the climb goes on, while an error such as
    // denied access stops it.
    while (!fs::exists(probe, ec) && !ec) {
        fs::path parent = probe.parent_path();
        if (parent == probe) break;  // a root that does not exist: said below
        probe = parent.empty() ? fs::path(".") : std::move(parent);
    }
    if (ec) return ec.message();
    if (!fs::is_directory(probe, ec)) return "\"" + probe.string() + "\" is not a folder";
    // A real file, not access(): that says yes to root on a folder without write
    // permission, and knows nothing of a full disk or of inodes run out.
    std::string test = (probe / ".write-test-XXXXXX").string();
    const int fd = mkstemp(test.data());
    if (fd < 0) return "\"" + probe.string() + "\" takes no files (" + ErrnoText(errno) + ")";
    // Creating the file can succeed on a full disk where storing data fails, so two bytes are
    // written as well.
    const bool wrote = ::write(fd, "ok", 2) == 2;
    const int writeErrno = errno;
    ::close(fd);
    ::unlink(test.c_str());
    if (!wrote) return "\"" + probe.string() + "\" takes no data (" + ErrnoText(writeErrno) + ")";
    return {};
}

std::string Platform::OperatingSystem() const {
    if (!os_) os_ = DetectOperatingSystem();
    return *os_;
}

std::string Platform::DetectOperatingSystem() {
    utsname info{};
    if (uname(&info) != 0) return "Unknown";
    return std::string(info.sysname) + " " + info.release + " " + info.machine;
}

int Platform::SystemMemorySizeMB() const {
    if (!memoryMB_) memoryMB_ = DetectSystemMemorySizeMB();
    return *memoryMB_;
}

int Platform::DetectSystemMemorySizeMB() {
    std::ifstream meminfo("/proc/meminfo");
    std::string key;
    long long kilobytes = 0;
    std::string unit;
    // Each pass needs a name, a number and a unit; the loop ends at the first entry that breaks
    // this pattern. MemTotal stands at the top of the file, so it is met before that. 16384000 kB
    // gives 16000 MB.
    while (meminfo >> key >> kilobytes >> unit) {
        if (key == "MemTotal:" && kilobytes > 0) return static_cast<int>(kilobytes / 1024);
    }
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGE_SIZE);
    // Widened before multiplying, so a 32-bit long cannot overflow: 4194304 pages of 4096 bytes
    // give 16384 MB. Zero means the size is unknown.
    if (pages > 0 && pageSize > 0)
        return static_cast<int>(static_cast<long long>(pages) * pageSize / (1024 * 1024));
    return 0;
}

NetworkReachability Platform::InternetReachability() const {
    return reachability_ ? *reachability_ : DetectInternetReachability();
}

NetworkReachability Platform::DetectInternetReachability() {
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return NetworkReachability::NotReachable;
    bool lan = false;
    bool carrier = false;
    for (const ifaddrs* it = list; it; it = it->ifa_next) {
        // The list has an entry per address, and an interface without one may carry a null
        // pointer.
        if (!it->ifa_addr || !it->ifa_name) continue;
        const int family = it->ifa_addr->sa_family;
        if (family != AF_INET && family != AF_INET6) continue;
        const unsigned flags = it->ifa_flags;
        if ((flags & IFF_LOOPBACK) || !(flags & IFF_UP) || !(flags & IFF_RUNNING)) continue;
        (IsModemInterface(it->ifa_name) ? carrier : lan) = true;
    }
    freeifaddrs(list);
    // One ordinary interface outweighs any number of modem ones.
    if (lan) return NetworkReachability::ReachableViaLocalAreaNetwork;
    if (carrier) return NetworkReachability::ReachableViaCarrierDataNetwork;
    return NetworkReachability::NotReachable;
}

bool Platform::IsOpenableUrl(std::string_view url) {
    std::size_t schemeEnd = 0;
    if (StartsWithNoCase(url, "https://")) {
        schemeEnd = 8;
    } else if (StartsWithNoCase(url, "http://")) {
        schemeEnd = 7;
    } else {
        return false;
    }
    // A host must follow; "http:///x" and "http://" open nothing useful.
    if (url.size() == schemeEnd || url[schemeEnd] == '/' || url[schemeEnd] == '?' ||
        url[schemeEnd] == '#')
        return false;
    for (char c : url) {
        // Where char is signed, UTF-8 bytes above 0x7F would be negative and fail the test below;
        // as unsigned values they pass.
        const auto u = static_cast<unsigned char>(c);
        if (u <= 0x20 || u == 0x7F) return false;
    }
    return true;
}

bool Platform::OpenURL(std::string_view url) {
    if (!IsOpenableUrl(url)) {
        Log::Warn("OpenURL refused \"{}\": not a well-formed http or https address", url);
        return false;
    }
    // The view need not end in a null and argv wants writable strings, so both are copied.
    std::string program = launcher_;
    std::string argument(url);
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t pid = 0;
    // posix_spawnp returns the error number itself, so `rc` and not errno goes into the message.
    const int rc = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ);
    if (rc != 0) {
        Log::Error("OpenURL could not start '{}' for {}: {}", program, argument, ErrnoText(rc));
        return false;
    }
    // The browser launcher may take its time (or never return while the browser
    // runs); it is reaped off the main loop so it never stays a zombie. The wait
    // looks up now and then, so a platform going away is not held up by a browser.
    if (!reaper_) reaper_ = std::make_shared<WorkerThread>("url launcher");
    reaper_->Post([pid](std::stop_token stop) {
        int status = 0;
        while (!stop.stop_requested()) {
            const pid_t done = waitpid(pid, &status, WNOHANG);
            // Zero from waitpid means the launcher still runs. An error other than an interrupted
            // call ends the job, since there is no child left to collect.
            if (done == pid || (done < 0 && errno != EINTR)) return;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    });
    return true;
}

void Platform::NotifyPause(bool paused) {
    // Compared with the last report, not with what has been polled: true, true, false queues true,
    // false. The state starts as not paused, so a first report of false is dropped.
    if (paused == lastReported_) return;
    lastReported_ = paused;
    pauseChanges_.push_back(paused);
}

// Leaves `paused` untouched when it returns false.
bool Platform::PollPauseChange(bool& paused) {
    if (pauseChanges_.empty()) return false;
    paused = pauseChanges_.front();
    pauseChanges_.pop_front();
    return true;
}

// Focus is assumed at the start, so the first report that queues anything is a loss of focus.
void Platform::NotifyFocus(bool focused) {
    if (focused == focusReported_) return;
    focusReported_ = focused;
    focusChanges_.push_back(focused);
}

bool Platform::PollFocusChange(bool& focused) {
    if (focusChanges_.empty()) return false;
    focused = focusChanges_.front();
    focusChanges_.pop_front();
    return true;
}

}  // namespace engine
