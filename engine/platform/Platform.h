// Facts about the machine the game runs on, and the few things it asks of the
// operating system. A plain object, owned by the engine: every fact has a
// detected default and a setter, so a test or a command line can play a 1 GB
// phone without network on a desktop.
#pragma once

#include "engine/base/Result.h"

#include <deque>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

enum class NetworkReachability {
    NotReachable,
    ReachableViaCarrierDataNetwork,
    ReachableViaLocalAreaNetwork,
};

class WorkerThread;

class Platform {
public:
    Platform() = default;

    // --- Private data folder -------------------------------------------------
    // Set explicitly (from --data-dir); until then DefaultDataFolder().
    void SetDataFolder(std::filesystem::path folder) {
        dataFolder_ = std::move(folder);
        folderProblem_.reset();
    }
    std::filesystem::path DataFolder() const;
    // $XDG_DATA_HOME/ridgeline, else ~/.local/share/ridgeline.
    static std::filesystem::path DefaultDataFolder();
    // Creates the folder (and its parents) and proves it writable by creating
    // and removing a file in it. The error is one line naming the folder and
    // the reason.
    Result<void> EnsureDataFolder() const;
    // Why the data folder cannot take files (it is a file, a pipe, read-only, full or
    // out of inodes, or its path cannot be followed), or empty when it can. Looked at
    // once, on the first call after the folder is set, without creating it: a folder
    // that does not exist yet is fine when the nearest one above it takes files. The
    // subsystem that says so at start-up is the persister; the others keep quiet
    // about a folder already known to be unusable. Main thread.
    const std::string& DataFolderProblem() const;
    static std::string CheckDataFolder(const std::filesystem::path& folder);

    // --- Files shipped with the game -----------------------------------------
    // Where a file that ships with the game (e.g. "config/remote.json") is: beside
    // the executable, as the build lays it out, else in the installed
    // <prefix>/share/ridgeline beside the executable's bin/ folder. Empty when
    // neither holds it. Never relative to the working folder, which an installed
    // game does not choose.
    static std::filesystem::path FindShippedFile(const std::filesystem::path& relative);
    // The same for an executable at `executable` (tests lay out a fake install).
    static std::filesystem::path FindShippedFile(const std::filesystem::path& relative,
                                                 const std::filesystem::path& executable);
    // The running executable's path (empty when the system does not say).
    static std::filesystem::path ExecutablePath();

    // --- Operating system and memory ----------------------------------------
    // e.g. "Linux 6.1.0-18-amd64 x86_64"
    std::string OperatingSystem() const;
    void SetOperatingSystem(std::string description) { os_ = std::move(description); }
    static std::string DetectOperatingSystem();

    int SystemMemorySizeMB() const;
    void SetSystemMemorySizeMB(int megabytes) { memoryMB_ = megabytes; }
    static int DetectSystemMemorySizeMB();

    // --- Network ---------------------------------------------------------------
    // Without an override, asked of the system on every call: a non-loopback
    // interface that is up and has an address means reachable (carrier data
    // when only modem-like interfaces are up, else local area network).
    NetworkReachability InternetReachability() const;
    void SetInternetReachability(NetworkReachability reachability) { reachability_ = reachability; }
    void ClearInternetReachabilityOverride() { reachability_.reset(); }
    static NetworkReachability DetectInternetReachability();

    // --- Web pages ---------------------------------------------------------------
    // Opens an http or https address in the system browser by spawning the
    // launcher (xdg-open) with the address as its only argument, no shell in
    // between. Anything else is refused with a log line. Returns whether the
    // launcher was started; it is not waited for.
    bool OpenURL(std::string_view url);
    // Tests point this at a script that records its argument.
    void SetUrlLauncher(std::string program) { launcher_ = std::move(program); }
    const std::string& UrlLauncher() const { return launcher_; }
    // Only http:// and https:// with a host, no spaces or control characters.
    static bool IsOpenableUrl(std::string_view url);

    // --- Pause and resume, focus ---------------------------------------------------
    // The app going to the background (on the desktop: the window minimised or
    // hidden) and coming back reports here; the engine drains the changes once per
    // frame and hands each to components as OnApplicationPause, in the order they
    // happened. A report that does not change the state is dropped. Main thread only.
    void NotifyPause(bool paused);
    bool PollPauseChange(bool& paused);
    bool IsPaused() const { return lastReported_; }
    // The same for the window's input focus (another window in front is not the
    // background): OnApplicationFocus.
    void NotifyFocus(bool focused);
    bool PollFocusChange(bool& focused);
    bool HasFocus() const { return focusReported_; }

private:
    std::optional<std::filesystem::path> dataFolder_;
    mutable std::optional<std::string> folderProblem_;
    // Detected once on first use unless set.
    mutable std::optional<std::string> os_;
    mutable std::optional<int> memoryMB_;
    std::optional<NetworkReachability> reachability_;
    std::string launcher_ = "xdg-open";
    // Reaps the launchers OpenURL starts, one after another; made on the first.
    std::shared_ptr<WorkerThread> reaper_;
    std::deque<bool> pauseChanges_;
    bool lastReported_ = false;
    std::deque<bool> focusChanges_;
    bool focusReported_ = true;
};

}  // namespace engine
