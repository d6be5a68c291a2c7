#include "game/core/ProgressFile.h"

#include <cstdint>
#include <limits>

#include "engine/serialization/BinaryObjectStream.h"
#include "engine/serialization/JsonDepth.h"

std::filesystem::path ProgressFile::PathFor(const std::filesystem::path& folder,
                                            std::string_view persisterName, std::size_t index) {
    // Built as text, not with operator/, so the name is taken as it is given.
    std::string path = folder.string();
    path += '/';
    path += persisterName;
    path += '_';
    path += std::to_string(index);
    path += ".pso";
    return path;
}

engine::Result<std::string> ProgressFile::Read(const std::filesystem::path& path) {
    auto bytes = engine::AtomicFile::Read(path, kMaxFileBytes);
    if (!bytes) return engine::Error(bytes.error());
    auto text = engine::BinaryObjectStream::ReadString(bytes.value());
    if (!text) return engine::Error("cannot load \"" + path.string() + "\": " + text.error());
    return text;
}

engine::Result<void> ProgressFile::Write(const std::filesystem::path& path, std::string_view json,
                                         const engine::AtomicWriteOptions& options) {
    // The stream's length field is a signed 32-bit count.
    if (json.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()))
        return engine::Error("cannot save \"" + path.string() + "\": the text is " +
                             std::to_string(json.size()) + " bytes, too long for the stream");
    // The reader refuses these, so writing one would only lose the old progress.
    if (auto depth = engine::JsonDepth::Check(json, /*comments=*/false); !depth)
        return engine::Error("cannot save \"" + path.string() + "\": the text is " + depth.error() +
                             "; the game would refuse it");
    const std::vector<std::uint8_t> bytes = engine::BinaryObjectStream::WriteString(json);
    return engine::AtomicFile::Write(path, std::span<const std::uint8_t>(bytes), options);
}
