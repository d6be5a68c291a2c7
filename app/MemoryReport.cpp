/*
 * Splits the process's memory between the graphics driver, the window and the game, and keeps the
 * game's peak. AfterFrame samples through Weigh, which raises two running peaks; AddToReport takes
 * the same figures afresh and writes them beside the resident sizes read from smaps. The window's
 * share has to be set before the first sample, because a peak that once included it would never
 * come down again.
 */
#include "app/MemoryReport.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <nlohmann/json.hpp>

#include "engine/platform/HeapInUse.h"
#include "engine/render/GpuMemoryLedger.h"
#include "engine/render/RenderSubsystem.h"

namespace ridgeline {
namespace {

double Megabytes(int64_t bytes) {
    return static_cast<double>(bytes) / (1024.0 * 1024.0);
}

// Null without a renderer; the callers then count no driver heap and no GPU objects.
const engine::GpuMemoryLedger* LedgerOf(const engine::RenderSubsystem* render) {
    return render ? render->backend().gpuMemory() : nullptr;
}

// What the process holds now, from /proc/self/smaps: the graphics driver's own code
// (its libraries' mappings) apart from the rest. Nothing where the file cannot be read.
nlohmann::json ResidentMemory() {
    std::FILE* f = std::fopen("/proc/self/smaps", "r");
    if (!f) return nullptr;
    double driverKb = 0.0, totalKb = 0.0;
    // Carries over from a mapping's header line to the Rss line that follows it, so the order of
    // lines in smaps matters here.
    bool driver = false;
    char line[512];
    while (std::fgets(line, sizeof line, f)) {
        unsigned long kb = 0;
        // An Rss of 2048 kB under a libLLVM mapping adds 2048 to both sums. Field names such as
        // Anonymous also begin with a hex digit, so the header test below needs the dash of the
        // address range too.
        if (std::sscanf(line, "Rss: %lu kB", &kb) == 1) {
            totalKb += static_cast<double>(kb);
            if (driver) driverKb += static_cast<double>(kb);
        } else if (std::strchr(line, '-') && std::strchr(line, ':') && line[0] != ' ' &&
                   std::isxdigit(static_cast<unsigned char>(line[0]))) {
            // A mapping's first line: address range, flags, offset, device, inode, path.
            const char* path = std::strchr(line, '/');
            // Mappings without a slash, such as [heap], have no path and count as the rest.
            driver = path && (std::strstr(path, "_dri.so") || std::strstr(path, "libLLVM") ||
                              std::strstr(path, "libgallium") || std::strstr(path, "mesa"));
        }
    }
    std::fclose(f);
    return {{"now", totalKb / 1024.0},
            {"driverCode", driverKb / 1024.0},
            {"rest", (totalKb - driverKb) / 1024.0}};
}

nlohmann::json ByKind(const engine::GpuMemoryLedger::Figures& f, int64_t total) {
    return {{"textures", Megabytes(f.textures)},
            {"renderTargets", Megabytes(f.renderTargets)},
            {"vertexBuffers", Megabytes(f.vertexBuffers)},
            {"total", Megabytes(total)}};
}

}  // namespace

int64_t MemoryReport::GameHeap(const engine::RenderSubsystem* render) const {
    const engine::GpuMemoryLedger* ledger = LedgerOf(render);
    // With 300 MB in use, 40 taken by the window and 60 by the driver, the game's heap is 200.
    return engine::HeapInUse() - windowHeap_ - (ledger ? ledger->driverHeap() : 0);
}

void MemoryReport::Weigh(const engine::RenderSubsystem* render) {
    const int64_t heap = GameHeap(render);
    const engine::GpuMemoryLedger* ledger = LedgerOf(render);
    // The peaks may fall on different frames: heap 100 with objects 50, then 90 with 80, leaves
    // peaks of 100 and 170.
    peakGameHeap_ = std::max(peakGameHeap_, heap);
    peakGame_ = std::max(peakGame_, heap + (ledger ? ledger->now().total() : 0));
}

void MemoryReport::AfterFrame(const engine::RenderSubsystem* render) {
    if (++frames_ % kEvery == 0) Weigh(render);
}

void MemoryReport::AddToReport(nlohmann::json& report,
                               const engine::RenderSubsystem* render) const {
    report["residentMemoryMB"] = ResidentMemory();
    const engine::GpuMemoryLedger* ledger = LedgerOf(render);
    const int64_t heap = GameHeap(render);
    const int64_t game = heap + (ledger ? ledger->now().total() : 0);
    // The present figures are compared in again because the last sample may be up to 14 frames
    // old, and a run shorter than kEvery frames has none.
    nlohmann::json memory = {
        {"heap", Megabytes(engine::HeapInUse())},
        {"gameHeap", Megabytes(heap)},
        {"game", Megabytes(game)},
        {"gamePeak", Megabytes(std::max(peakGame_, game))},
        {"gameHeapPeak", Megabytes(std::max(peakGameHeap_, heap))},
    };
    if (ledger) {
        memory["driverHeap"] = Megabytes(ledger->driverHeap());
        memory["windowHeap"] = Megabytes(windowHeap_);
        memory["gpuObjects"] = ByKind(ledger->now(), ledger->now().total());
        memory["gpuObjectsPeak"] = ByKind(ledger->peak(), ledger->peakTotal());
    }
    report["memoryMB"] = std::move(memory);
}

}  // namespace ridgeline
