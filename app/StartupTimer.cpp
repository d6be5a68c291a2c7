/*
 * Measures start-up as a chain of phases, each beginning at the instant the one before it ended,
 * so together they cover the wall time since main without gaps. AtMain starts the chain, EndPhase
 * adds a link, and FirstFrameEnded closes it, after which the figures no longer change.
 */
#include "app/StartupTimer.h"

#include <cstdio>
#include <ctime>

#include <nlohmann/json.hpp>

namespace ridgeline {
namespace {

double Ms(StartupTimer::Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

}  // namespace

StartupTimer StartupTimer::AtMain() {
    const Clock::time_point now = Clock::now();
    // If the clock cannot be read, the time before main counts as 0.
    timespec cpu{};
    // Before main only the loader's thread ran, so the process's CPU time is its work.
    const double before =
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &cpu) == 0
            ? static_cast<double>(cpu.tv_sec) * 1e3 + static_cast<double>(cpu.tv_nsec) * 1e-6
            : 0.0;
    return StartupTimer(now, before);
}

void StartupTimer::EndPhase(std::string name) {
    if (done()) return;
    const Clock::time_point now = Clock::now();
    phases_.emplace_back(std::move(name), Ms(now - phaseStart_));
    phaseStart_ = now;
}

void StartupTimer::FirstFrameEnded() {
    if (done()) return;
    EndPhase("firstFrame");
    // EndPhase has just moved phaseStart_ to the end of the frame: 12 ms before main and 800 since
    // give 812. Setting the total makes done() true, so it has to follow EndPhase, which would
    // otherwise return without recording.
    totalMs_ = beforeMainMs_ + Ms(phaseStart_ - main_);
    peakMB_ = PeakResidentMemoryMB();
}

nlohmann::json StartupTimer::Report() const {
    if (!done()) return nullptr;
    nlohmann::json phases = nlohmann::json::object();
    // Phases that share a name collapse into one entry holding the last time.
    for (const auto& [name, ms] : phases_) phases[name] = ms;
    return {{"totalMs", totalMs_},
            {"beforeMainMs", beforeMainMs_},
            {"phasesMs", std::move(phases)},
            {"peakResidentMemoryMB",
             peakMB_ < 0.0 ? nlohmann::json(nullptr) : nlohmann::json(peakMB_)}};
}

// A VmHWM of 524288 kB gives 512.
double StartupTimer::PeakResidentMemoryMB() {
    std::FILE* f = std::fopen("/proc/self/status", "r");
    if (!f) return -1.0;
    double mb = -1.0;
    char line[256];
    while (std::fgets(line, sizeof line, f)) {
        unsigned long kb = 0;
        if (std::sscanf(line, "VmHWM: %lu kB", &kb) == 1) {
            mb = static_cast<double>(kb) / 1024.0;
            break;
        }
    }
    std::fclose(f);
    return mb;
}

}  // namespace ridgeline
