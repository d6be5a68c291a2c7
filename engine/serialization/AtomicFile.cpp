/*
 * Replaces files whole and reads them back under size limits, using POSIX calls with a small owner
 * that closes descriptors on early returns. A write fills a uniquely named sibling, flushes it
 * when asked, closes it and renames it over the target; the old bytes survive a failure because
 * the rename comes last. The sibling's name carries the writer's pid, which the cleanup parses
 * later to tell a leftover from a write in progress. Both readers open through one gate that
 * refuses irregular or oversized files, then count again while reading, since a file can grow
 * after the check.
 */
#include "engine/serialization/AtomicFile.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>

namespace engine {

namespace fs = std::filesystem;

namespace {

std::string Quoted(const fs::path& path) {
    return "'" + path.string() + "'";
}

// Takes the error number as an argument, so the caller captures errno before the string building
// here can change it.
Error OsError(const std::string& action, const fs::path& path, int error) {
    return Error(action + " " + Quoted(path) + ": " + std::strerror(error));
}

// Sole owner of one descriptor. Copying is deleted because two owners would close the same number
// twice, and -1 means nothing is owned.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return fd_; }
    // Gives the descriptor up without closing it; the caller must close it from then on.
    int Release() {
        const int fd = fd_;
        fd_ = -1;
        return fd;
    }
    // Close errors matter for writes (NFS reports late failures here).
    int Close() {
        const int rc = ::close(fd_);
        // Forgets the number even when close failed, so the destructor cannot close a descriptor
        // that another thread has since been given.
        fd_ = -1;
        return rc;
    }

private:
    int fd_;
};

// Loops because write may take only part of the data: with 10 bytes given and 4 taken, the next
// call starts at byte 4 with 6 left. On failure `error` holds the errno, and part of the data may
// already be in the file.
bool WriteAll(int fd, const std::uint8_t* data, std::size_t size, int& error) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            // A signal arrived before anything was written, so the same bytes are tried again.
            if (errno == EINTR) continue;
            error = errno;
            return false;
        }
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

// Shared by all writes of the process, and atomic so that two threads saving at once draw
// different numbers for their temporary names.
std::atomic<unsigned> temporaryCounter{0};

// Names the kinds a path can have besides file and folder; callers test for those two first, so a
// folder would come out here as "a special file".
std::string KindOf(mode_t mode) {
    if (S_ISFIFO(mode)) return "a named pipe";
    if (S_ISSOCK(mode)) return "a socket";
    if (S_ISCHR(mode)) return "a character device";
    if (S_ISBLK(mode)) return "a block device";
    return "a special file";
}

}  // namespace

// Keeps the folder and changes only the name, because a rename cannot cross file systems. For
// "saves/game.dat", pid 4321 and attempt 0 the result is "saves/.game.dat.tmp-4321-0".
// TargetOfTemporary parses this same pattern, so the two must change together.
fs::path AtomicFile::TemporaryPathFor(const fs::path& path, unsigned attempt) {
    fs::path temp = path;
    temp.replace_filename("." + path.filename().string() + ".tmp-" + std::to_string(::getpid()) +
                          "-" + std::to_string(attempt));
    return temp;
}

namespace {

constexpr std::string_view kTemporaryMark = ".tmp-";

// Empty text is refused, so a name with a missing pid or number does not pass as a temporary.
bool AllDigits(std::string_view text) {
    if (text.empty()) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    return true;
}

// A writer that is still alive finishes its write in milliseconds; its file is
// only left alone for this long, so a recycled pid cannot shield a leftover.
constexpr auto kFreshTemporary = std::chrono::seconds(30);

// Expects a name that TargetOfTemporary has accepted; otherwise the mark or the dash might not be
// found. True needs both a running pid and a recent modification time.
bool MayStillBeWritten(const fs::path& path, std::string_view fileName) {
    const auto mark = fileName.rfind(kTemporaryMark);
    const std::string_view rest = fileName.substr(mark + kTemporaryMark.size());
    const std::string pid(rest.substr(0, rest.find('-')));
    const long value = std::strtol(pid.c_str(), nullptr, 10);
    // This process's own pid does not protect a file, since after a restart the same pid may have
    // been handed out again. Cleanup therefore belongs before this process starts writing in the
    // folder.
    if (value <= 0 || value == ::getpid()) return false;
    // Signal 0 delivers nothing and only asks whether the process exists. Just ESRCH means it is
    // gone; a refusal for lack of permission still proves that it runs.
    if (::kill(static_cast<pid_t>(value), 0) != 0 && errno == ESRCH) return false;
    std::error_code ec;
    const auto written = fs::last_write_time(path, ec);
    if (ec) return false;
    return fs::file_time_type::clock::now() - written < kFreshTemporary;
}

}  // namespace

std::size_t AtomicFile::RemoveStaleTemporariesOf(const fs::path& target) {
    const std::string name = target.filename().string();
    if (name.empty()) return 0;
    // A bare file name has no parent path, so the current folder is searched.
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    return RemoveStaleTemporaries(
        folder, [&name](std::string_view candidate) { return candidate == name; });
}

// For ".game.dat.tmp-4321-0" the mark is at 9, so the 8 characters from index 1 give "game.dat".
// The returned view points into `fileName` and must not outlive it.
std::string_view AtomicFile::TargetOfTemporary(std::string_view fileName) {
    if (fileName.size() < 2 || fileName[0] != '.') return {};
    // Searching from the end lets the target's own name contain the mark. A mark before index 2
    // would leave no target name between it and the leading dot.
    const auto mark = fileName.rfind(kTemporaryMark);
    if (mark == std::string_view::npos || mark < 2) return {};
    const std::string_view rest = fileName.substr(mark + kTemporaryMark.size());
    const auto dash = rest.find('-');
    if (dash == std::string_view::npos || !AllDigits(rest.substr(0, dash)) ||
        !AllDigits(rest.substr(dash + 1)))
        return {};
    return fileName.substr(1, mark - 1);
}

std::size_t
AtomicFile::RemoveStaleTemporaries(const fs::path& folder,
                                   const std::function<bool(std::string_view target)>& isOurs) {
    std::size_t removed = 0;
    std::error_code ec;
    fs::directory_iterator it(folder, ec);
    // A folder that is missing or cannot be opened counts as having nothing to remove.
    if (ec) return 0;
    for (; it != fs::directory_iterator(); it.increment(ec)) {
        if (ec) break;
        // Must stay a named variable: `target` is a view into it and is used below.
        const std::string name = it->path().filename().string();
        const std::string_view target = TargetOfTemporary(name);
        if (target.empty() || !isOurs(target)) continue;
        std::error_code typeError;
        if (!it->is_regular_file(typeError) || typeError) continue;
        if (MayStillBeWritten(it->path(), name)) continue;
        if (::unlink(it->path().c_str()) == 0) ++removed;
    }
    return removed;
}

Result<void> AtomicFile::Write(const fs::path& path, std::string_view text,
                               const AtomicWriteOptions& options) {
    return Write(path,
                 std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(text.data()),
                                               text.size()),
                 options);
}

Result<void> AtomicFile::Write(const fs::path& path, std::span<const std::uint8_t> bytes,
                               const AtomicWriteOptions& options) {
    // Refuses paths such as "saves/", which name a folder and leave nothing to rename over.
    if (path.empty() || !path.has_filename())
        return Error("cannot write " + Quoted(path) + ": not a file path");
    // The rename would put a plain file in the place of a pipe, a device or a folder
    // (as root even of /dev/full), so only a regular file, a link to one or nothing
    // at all is replaced. A link that leads nowhere is replaced like a missing file.
    struct stat target {};
    if (::stat(path.c_str(), &target) == 0) {
        if (!S_ISREG(target.st_mode))
            return Error(
                "cannot write " + Quoted(path) + ": it is " +
                (S_ISDIR(target.st_mode) ? std::string("a folder") : KindOf(target.st_mode)) +
                ", not a regular file; give the path of a plain file");
    } else if (const int error = errno; error != ENOENT && ::lstat(path.c_str(), &target) == 0) {
        return OsError("cannot write " + Quoted(path) + ": it exists but cannot be followed", path,
                       error);
    }

    fs::path temp;
    int fd = -1;
    // A name can be taken by a leftover of an earlier process with the same pid, so EEXIST moves
    // on to the next number. Other errors would repeat for each name and end the write at once.
    for (int tries = 0; tries < 100 && fd < 0; ++tries) {
        temp = TemporaryPathFor(path, temporaryCounter.fetch_add(1));
        // O_EXCL makes the open fail if the name exists, so no other file is overwritten. Mode
        // 0666 is narrowed by the umask and stays as the mode of a new target.
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST)
            return OsError("cannot write " + Quoted(path) + ": creating temporary file", temp,
                           errno);
    }
    if (fd < 0)
        return OsError("cannot write " + Quoted(path) + ": creating temporary file", temp, EEXIST);
    FileDescriptor file(fd);

    // Removes the temporary file on a failed step. The error number comes in by value, so unlink
    // cannot overwrite it before it is put into words.
    auto fail = [&](const std::string& step, int error) -> Result<void> {
        ::unlink(temp.c_str());
        return Error("cannot write " + Quoted(path) + ": " + step + ": " + std::strerror(error));
    };

    // Keep the permissions of the file being replaced.
    struct stat old {};
    if (::stat(path.c_str(), &old) == 0 && S_ISREG(old.st_mode))
        ::fchmod(file.get(), old.st_mode & 07777);

    int error = 0;
    if (!WriteAll(file.get(), bytes.data(), bytes.size(), error))
        return fail("writing temporary file", error);
    // Must come before the rename: otherwise a power cut could leave the new name on disk with its
    // data still missing.
    if (options.sync && ::fsync(file.get()) != 0) return fail("flushing temporary file", errno);
    if (file.Close() != 0) return fail("closing temporary file", errno);

    if (options.beforeRename && !options.beforeRename(temp))
        return Error("cannot write " + Quoted(path) +
                     ": interrupted before the rename (test hook)");

    // Replaces the directory entry in one step. If `path` is a symbolic link, the link itself is
    // replaced and the file it pointed to keeps its bytes.
    if (::rename(temp.c_str(), path.c_str()) != 0)
        return fail("renaming " + Quoted(temp) + " over it", errno);

    if (options.sync) {
        // The rename lives in the folder; without this a power cut can undo it.
        const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
        const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        // From here on an error means that the target already holds the new bytes but the rename
        // may not be durable, hence "wrote" in the message.
        if (dir < 0)
            return OsError("wrote " + Quoted(path) + " but cannot open folder", folder, errno);
        FileDescriptor dirFile(dir);
        // EINVAL is let through because some file systems do not support fsync on a folder.
        if (::fsync(dirFile.get()) != 0 && errno != EINVAL)
            return OsError("wrote " + Quoted(path) + " but cannot flush folder", folder, errno);
    }
    return {};
}

namespace {

// Opens `path` for reading if it is a regular file of at most `maxBytes`.
// O_NONBLOCK: opening a named pipe for reading would otherwise wait for a writer
// forever. It changes nothing for a regular file.
Result<int> OpenRegular(const fs::path& path, std::size_t maxBytes, struct stat& info) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) return OsError("cannot read", path, errno);
    FileDescriptor file(fd);
    // Asks the open descriptor and not the path, so the checks apply to the very file that will be
    // read even if the path is replaced meanwhile.
    if (::fstat(file.get(), &info) != 0) return OsError("cannot read", path, errno);
    // Opening a folder read-only succeeds, so it has to be refused here.
    if (S_ISDIR(info.st_mode)) return OsError("cannot read", path, EISDIR);
    if (!S_ISREG(info.st_mode))
        return Error("cannot read " + Quoted(path) + ": " + KindOf(info.st_mode) +
                     ", not a regular file; give the path of a plain file");
    if (static_cast<std::uint64_t>(info.st_size) > maxBytes)
        return Error("cannot read " + Quoted(path) + ": " + std::to_string(info.st_size) +
                     " bytes is more than the limit of " + std::to_string(maxBytes));
    // Hands the descriptor to the caller; without the release it would be closed on return.
    return file.Release();
}

}  // namespace

Result<std::vector<std::uint8_t>> AtomicFile::Read(const fs::path& path, std::size_t maxBytes) {
    struct stat info {};
    auto opened = OpenRegular(path, maxBytes, info);
    if (!opened) return Error(opened.error());
    FileDescriptor file(opened.value());

    std::vector<std::uint8_t> bytes;
    // The size is only a starting capacity; the loop reads until the end of the file, whatever its
    // length is by then.
    bytes.reserve(static_cast<std::size_t>(info.st_size));
    std::uint8_t chunk[16384];
    for (;;) {
        const ssize_t n = ::read(file.get(), chunk, sizeof chunk);
        if (n < 0) {
            if (errno == EINTR) continue;
            return OsError("cannot read", path, errno);
        }
        if (n == 0) break;
        // Tested before the insert, so the result does not grow past the limit.
        if (bytes.size() + static_cast<std::size_t>(n) > maxBytes)
            return Error("cannot read " + Quoted(path) + ": more than the limit of " +
                         std::to_string(maxBytes) + " bytes");
        bytes.insert(bytes.end(), chunk, chunk + n);
    }
    return bytes;
}

// Holds one chunk and at most maxLineBytes of a line in memory. With a limit of 4,
// "ab\nabcdef\n\ncd" calls onLine with "ab" and "cd" and returns tooLong 1. Lines delivered before
// a read error are not taken back, and the view passed to onLine is valid only during the call.
Result<AtomicFile::LineCount>
AtomicFile::ReadLines(const fs::path& path, std::size_t maxBytes, std::size_t maxLineBytes,
                      const std::function<void(std::string_view line)>& onLine) {
    struct stat info {};
    auto opened = OpenRegular(path, maxBytes, info);
    if (!opened) return Error(opened.error());
    FileDescriptor file(opened.value());

    LineCount count;
    std::string line;
    bool skipping = false;  // inside a line that has grown past maxLineBytes
    std::size_t total = 0;
    char chunk[16384];
    // Ends the current line and resets the state for the next one; an empty line is neither
    // delivered nor counted.
    auto finish = [&] {
        if (skipping)
            ++count.tooLong;
        else if (!line.empty())
            onLine(line);
        line.clear();
        skipping = false;
    };
    for (;;) {
        const ssize_t n = ::read(file.get(), chunk, sizeof chunk);
        if (n < 0) {
            if (errno == EINTR) continue;
            return OsError("cannot read", path, errno);
        }
        if (n == 0) break;
        total += static_cast<std::size_t>(n);
        if (total > maxBytes)
            return Error("cannot read " + Quoted(path) + ": more than the limit of " +
                         std::to_string(maxBytes) + " bytes");
        std::string_view rest(chunk, static_cast<std::size_t>(n));
        while (!rest.empty()) {
            const auto end = rest.find('\n');
            const std::string_view piece = rest.substr(0, end);
            // A line may span several chunks, so the length so far is added to the new piece. Once
            // set, `skipping` lasts until the line break, and the rest of the line is dropped.
            if (!skipping && line.size() + piece.size() > maxLineBytes) {
                skipping = true;
                line.clear();
            }
            if (!skipping) line.append(piece);
            if (end == std::string_view::npos) break;
            finish();
            rest.remove_prefix(end + 1);
        }
    }
    // Delivers a last line that has no break; after a final break there is nothing pending and
    // this does nothing.
    finish();
    return count;
}

// Copies the bytes as they are, with no check of their encoding.
Result<std::string> AtomicFile::ReadText(const fs::path& path, std::size_t maxBytes) {
    auto bytes = Read(path, maxBytes);
    if (!bytes) return Error(bytes.error());
    return std::string(bytes->begin(), bytes->end());
}

}  // namespace engine
