// Whole-file reads and crash-safe whole-file writes. A write goes to a
// temporary file in the target's folder, is flushed to the disk, and is then
// renamed over the target, so at every moment the target holds either the
// old bytes or the new ones, never a torn mix.
#pragma once

#include "engine/base/Result.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <limits>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct AtomicWriteOptions {
    // fsync the temporary file before the rename and the folder after it.
    // Tests that write thousands of files may turn it off.
    bool sync = true;
    // Test hook, called with the temporary file's path after it is written
    // and flushed, just before the rename. Returning false plays a crash at
    // that moment: the write stops with an error, the temporary file is left
    // behind (as a crash would leave it) and the target is untouched.
    std::function<bool(const std::filesystem::path& temporary)> beforeRename;
};

class AtomicFile {
public:
    // A target that exists and is not a regular file (or a link to one) is refused:
    // the rename would replace a pipe, a device or a folder with a plain file.
    static Result<void> Write(const std::filesystem::path& path,
                              std::span<const std::uint8_t> bytes,
                              const AtomicWriteOptions& options = {});
    static Result<void> Write(const std::filesystem::path& path, std::string_view text,
                              const AtomicWriteOptions& options = {});

    // Reads the whole file. Files larger than maxBytes are refused rather
    // than read (outside input may be anything), and so is anything but a
    // regular file: a named pipe or a device would block or never end.
    static Result<std::vector<std::uint8_t>>
    Read(const std::filesystem::path& path,
         std::size_t maxBytes = std::numeric_limits<std::size_t>::max());
    static Result<std::string>
    ReadText(const std::filesystem::path& path,
             std::size_t maxBytes = std::numeric_limits<std::size_t>::max());

    // Reads a file of lines (a journal that grows) piece by piece, with the same
    // refusals as Read, and calls `onLine` with each non-empty line without its break.
    // A line longer than maxLineBytes is skipped and counted instead.
    struct LineCount {
        std::size_t tooLong = 0;
    };
    static Result<LineCount> ReadLines(const std::filesystem::path& path, std::size_t maxBytes,
                                       std::size_t maxLineBytes,
                                       const std::function<void(std::string_view line)>& onLine);

    // The temporary file used for a target: ".<name>.tmp-<pid>-<n>" beside it,
    // hidden, so a crash leftover never looks like a progress file.
    static std::filesystem::path TemporaryPathFor(const std::filesystem::path& path,
                                                  unsigned attempt);

    // Removes the temporary files that interrupted writes left in `folder`: only
    // names of the pattern above whose target name `isOurs` accepts, and none
    // that a live process may still be writing (its pid runs and the file is
    // fresh). Returns how many were removed; files that cannot be removed are
    // skipped, since the next write does not need them gone.
    static std::size_t
    RemoveStaleTemporaries(const std::filesystem::path& folder,
                           const std::function<bool(std::string_view target)>& isOurs);
    // The same for the leftovers of the one file `target`. Every owner of a file
    // written through Write calls it (or the form above) when it starts, so a kill
    // in the middle of a save costs one temporary file until the next start.
    static std::size_t RemoveStaleTemporariesOf(const std::filesystem::path& target);
    // The target name of a temporary file name, or empty when it is not one.
    static std::string_view TargetOfTemporary(std::string_view fileName);
};

}  // namespace engine
