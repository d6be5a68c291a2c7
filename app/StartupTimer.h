// StartupTimer: how long a run took to reach its first frame and what it held then,
// for the report's "startup" figures. The start is the process's own start: the CPU
// time it had used when main was entered (the loader mapping and linking the program
// and its libraries, which on an otherwise idle core is also the wall time it took)
// comes before the wall-clock time from main on. The first frame is the first one
// of the scene the command line asked for (a level, the menu, the splash), counted
// to the end of that frame, when its picture is complete and the game takes input.
#pragma once

#include <chrono>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace ridgeline {

class StartupTimer {
public:
    using Clock = std::chrono::steady_clock;

    // Call first thing in main.
    static StartupTimer AtMain();

    // Ends the phase running now under that name; the next one starts at once.
    void EndPhase(std::string name);
    // Ends the last phase ("firstFrame") and takes the memory figure; later calls do nothing.
    void FirstFrameEnded();
    bool done() const { return totalMs_ >= 0.0; }
    // From the process's start to the end of the first frame; negative until then.
    double totalMs() const { return totalMs_; }

    // {"totalMs", "beforeMainMs", "phasesMs": {name: ms, ...}, "peakResidentMemoryMB"},
    // or null when the run never finished a frame.
    nlohmann::json Report() const;

    // The process's peak resident memory so far (VmHWM), in MB; negative where the
    // kernel does not say.
    static double PeakResidentMemoryMB();

private:
    StartupTimer(Clock::time_point main, double beforeMainMs)
        : main_(main), phaseStart_(main), beforeMainMs_(beforeMainMs) {}

    Clock::time_point main_;
    Clock::time_point phaseStart_;
    double beforeMainMs_;
    std::vector<std::pair<std::string, double>> phases_;
    double totalMs_ = -1.0;
    double peakMB_ = -1.0;
};

}  // namespace ridgeline
