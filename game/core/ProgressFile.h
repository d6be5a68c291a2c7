// ProgressFile: one progress file on disk, a JSON text wrapped in the progress
// stream (BinaryObjectStream). Shared by the persister and ridgeline-tool so both
// read and write the same bytes.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/base/Result.h"
#include "engine/serialization/AtomicFile.h"

class ProgressFile {
public:
    // "<folder>/<persisterName>_<index>.pso"
    static std::filesystem::path PathFor(const std::filesystem::path& folder,
                                         std::string_view persisterName, std::size_t index);

    // The JSON text stored in the file. Errors are one line naming the file.
    static engine::Result<std::string> Read(const std::filesystem::path& path);

    // Replaces the file atomically: the old content stays whole until the new one is
    // on the disk, so a crash mid-save never costs the player their progress.
    static engine::Result<void> Write(const std::filesystem::path& path, std::string_view json,
                                      const engine::AtomicWriteOptions& options = {});

    // Progress files are a few hundred bytes; anything this large is not one.
    static constexpr std::size_t kMaxFileBytes = 1 << 20;
};
