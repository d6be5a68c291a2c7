// JsonLinesWriter: appends lines to one file from a thread of its own, so the game's
// frame only pays for handing a line over. The buffer is bounded: when the disk cannot
// keep up (or is gone), new lines are dropped and counted rather than letting memory
// grow or the frame wait.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <stop_token>
#include <string>
#include <vector>

namespace engine {
class WorkerThread;
}

namespace services {

class JsonLinesWriter {
public:
    // 4 MiB holds tens of thousands of events, far more than a session sends between
    // two writes; only a stalled disk fills it.
    static constexpr std::size_t kDefaultMaxBufferedBytes = 4u << 20;
    // How long a line may wait for the writer when nobody hurries it: short enough that
    // a crash loses little, long enough that lines go out in batches.
    static constexpr std::chrono::milliseconds kWritePeriod{50};

    // The file and its folder are created on the first write, so a writer that never
    // gets a line leaves no trace.
    explicit JsonLinesWriter(std::filesystem::path file,
                             std::size_t maxBufferedBytes = kDefaultMaxBufferedBytes);
    // Writes what is still buffered, then stops the thread.
    ~JsonLinesWriter();
    JsonLinesWriter(const JsonLinesWriter&) = delete;
    JsonLinesWriter& operator=(const JsonLinesWriter&) = delete;

    // Any thread. `line` is one line without its line break. Returns false when the
    // buffer is full and the line was dropped (one warning per run of drops).
    bool Append(std::string line);

    // Blocks until every line appended before the call has been written or has failed.
    // For tests, benchmarks and shutdown; never call it from a frame.
    void Flush();

    const std::filesystem::path& file() const { return file_; }
    std::uint64_t linesWritten() const;
    std::uint64_t linesDropped() const;  // buffer full or the write failed
    // True while the last write failed; the next batch tries again.
    bool failing() const;
    // Failures go to the debug channel instead of the error channel: for a folder
    // whose trouble was already said. Any thread.
    void SetFailuresQuiet(bool quiet);

private:
    void Run(std::stop_token stop);
    // Takes what is pending and writes it (on the writer's thread, or in the destructor).
    void WritePending();
    bool WriteBatch();

    const std::filesystem::path file_;
    const std::size_t maxBufferedBytes_;

    mutable std::mutex mutex_;
    std::condition_variable_any wake_;
    std::condition_variable done_;
    std::vector<std::string> pending_;
    std::size_t pendingBytes_ = 0;
    std::uint64_t appended_ = 0;  // lines accepted by Append
    std::uint64_t finished_ = 0;  // lines written or failed
    std::uint64_t written_ = 0;
    std::uint64_t dropped_ = 0;
    bool overflowing_ = false;
    bool urgent_ = false;  // write now: Flush, or the buffer is a quarter full
    bool failing_ = false;
    bool quiet_ = false;

    // Owned by the thread that writes.
    std::vector<std::string> batch_;
    std::string bytes_;
    std::FILE* out_ = nullptr;

    std::unique_ptr<engine::WorkerThread> worker_;  // last: starts after everything above exists
};

}  // namespace services
