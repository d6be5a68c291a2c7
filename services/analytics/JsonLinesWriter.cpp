#include "services/analytics/JsonLinesWriter.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <system_error>

#include "engine/threads/WorkerThread.h"
#include "engine/util/Log.h"

namespace services {

namespace {

// Appends to a regular file only: a pipe in its place would take a few pages and
// then block the writer, and with it the game's exit, for ever.
std::FILE* OpenJournal(const std::filesystem::path& file, std::string& reason) {
    const int fd = ::open(file.c_str(), O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC | O_NONBLOCK, 0644);
    if (fd < 0) {
        reason = std::strerror(errno);
        return nullptr;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        reason = "not a regular file";
        ::close(fd);
        return nullptr;
    }
    ::fcntl(fd, F_SETFL, O_RDWR | O_APPEND);
    std::FILE* out = ::fdopen(fd, "a+b");
    if (!out) {
        reason = std::strerror(errno);
        ::close(fd);
    }
    return out;
}

}  // namespace

JsonLinesWriter::JsonLinesWriter(std::filesystem::path file, std::size_t maxBufferedBytes)
    : file_(std::move(file)),
      maxBufferedBytes_(maxBufferedBytes),
      worker_(std::make_unique<engine::WorkerThread>("journal writer")) {
    // The writer's one job runs as long as the writer: it comes round every
    // kWritePeriod, or at once when woken, and ends when the worker is stopped.
    worker_->Post([this](std::stop_token stop) { Run(stop); });
}

JsonLinesWriter::~JsonLinesWriter() {
    worker_.reset();  // stops the loop (what is buffered is written first) and joins
    // A writer destroyed before its loop ever started still writes what it was given.
    if (!pending_.empty()) WritePending();
    if (out_) std::fclose(out_);
}

bool JsonLinesWriter::Append(std::string line) {
    {
        std::lock_guard lock(mutex_);
        // The extra byte is the line break WriteBatch adds.
        const std::size_t size = line.size() + 1;
        if (pendingBytes_ + size > maxBufferedBytes_) {
            ++dropped_;
            if (!overflowing_) {
                overflowing_ = true;
                engine::Log::Warn(
                    "{}: the write buffer is full ({} bytes waiting); events are dropped until "
                    "the disk catches up",
                    file_.string(), pendingBytes_);
            }
            return false;
        }
        // An accepted line ends the run of drops, so the next overflow warns again.
        overflowing_ = false;
        pendingBytes_ += size;
        ++appended_;
        pending_.push_back(std::move(line));
        // Waking the writer is a system call; the frame only pays it when the buffer
        // is filling up. Otherwise the writer comes round on its own within kWritePeriod.
        if (urgent_ || pendingBytes_ < maxBufferedBytes_ / 4) return true;
        // With the default 4 MiB limit this happens at 1 MiB waiting. The flag stays set until the
        // writer wakes, so lines arriving meanwhile skip the notify.
        urgent_ = true;
    }
    wake_.notify_one();
    return true;
}

void JsonLinesWriter::Flush() {
    std::unique_lock lock(mutex_);
    urgent_ = true;
    wake_.notify_one();
    // Read under the lock, so lines appended later do not prolong the wait. Run adds failed lines
    // to finished_ as well, so a failed write also releases the caller.
    const std::uint64_t target = appended_;
    done_.wait(lock, [&] { return finished_ >= target; });
}

std::uint64_t JsonLinesWriter::linesWritten() const {
    std::lock_guard lock(mutex_);
    return written_;
}

std::uint64_t JsonLinesWriter::linesDropped() const {
    std::lock_guard lock(mutex_);
    return dropped_;
}

bool JsonLinesWriter::failing() const {
    std::lock_guard lock(mutex_);
    return failing_;
}

void JsonLinesWriter::SetFailuresQuiet(bool quiet) {
    std::lock_guard lock(mutex_);
    quiet_ = quiet;
}

void JsonLinesWriter::Run(std::stop_token stop) {
    for (;;) {
        {
            std::unique_lock lock(mutex_);
            wake_.wait_for(lock, stop, kWritePeriod, [&] { return urgent_; });
            urgent_ = false;
            if (pending_.empty()) {
                if (stop.stop_requested()) return;  // stopped with nothing left to write
                continue;
            }
        }
        WritePending();
    }
}

void JsonLinesWriter::WritePending() {
    {
        std::lock_guard lock(mutex_);
        batch_.swap(pending_);
        pendingBytes_ = 0;
    }
    const bool ok = WriteBatch();
    {
        std::lock_guard lock(mutex_);
        finished_ += batch_.size();
        if (ok)
            written_ += batch_.size();
        else
            dropped_ += batch_.size();
    }
    batch_.clear();
    done_.notify_all();
}

bool JsonLinesWriter::WriteBatch() {
    bytes_.clear();
    for (const std::string& line : batch_) {
        bytes_ += line;
        bytes_.push_back('\n');
    }
    std::string reason;
    if (!out_) {
        std::error_code ec;
        std::filesystem::create_directories(file_.parent_path(), ec);
        out_ = OpenJournal(file_, reason);
        if (!out_ && ec) reason = ec.message();
        // A write that failed half-way may have left a torn line: start on a fresh one so
        // only that line is lost, not the next one too.
        if (out_ && std::fseek(out_, -1, SEEK_END) == 0 && std::fgetc(out_) != '\n')
            bytes_.insert(bytes_.begin(), '\n');
    }
    if (out_) {
        errno = 0;
        const bool wrote = std::fwrite(bytes_.data(), 1, bytes_.size(), out_) == bytes_.size();
        if (wrote && std::fflush(out_) == 0) {
            std::lock_guard lock(mutex_);
            if (failing_) engine::Log::Info("{}: writing again", file_.string());
            failing_ = false;
            return true;
        }
        reason = errno ? std::strerror(errno) : "short write";
        // Reopened on the next batch: the file may have been moved or the disk swapped.
        std::fclose(out_);
        out_ = nullptr;
    }
    std::lock_guard lock(mutex_);
    if (!failing_ && quiet_)
        engine::Log::Debug("{}: cannot write analytics events ({}); they are dropped",
                           file_.string(), reason);
    else if (!failing_)
        engine::Log::Error(
            "{}: cannot write analytics events ({}); they are dropped until it can be written. "
            "Free some disk space or point --data-dir at a writable folder",
            file_.string(), reason);
    failing_ = true;
    return false;
}

}  // namespace services
