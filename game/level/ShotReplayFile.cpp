/*
 * Converts a ShotReplay to bytes and back, with one AtomicFile call each way. A failure at any
 * step returns as an error that names the path.
 */
#include "game/level/ShotReplayFile.h"

#include "engine/serialization/AtomicFile.h"

engine::Result<void> ShotReplayFile::Save(const std::filesystem::path& path,
                                          const ShotReplay& replay) {
    const std::vector<uint8_t> bytes = replay.Encode();
    if (auto ok = engine::AtomicFile::Write(path, bytes); !ok)
        return engine::Error("the replay " + path.string() + " was not saved: " + ok.error());
    return {};
}

engine::Result<ShotReplay> ShotReplayFile::Load(const std::filesystem::path& path) {
    // The size limit goes into the read itself, and Decode runs only on a read that succeeded.
    auto bytes = engine::AtomicFile::Read(path, ShotReplay::kMaxFileBytes);
    if (!bytes)
        return engine::Error("the replay " + path.string() + " cannot be read: " + bytes.error());
    auto replay = ShotReplay::Decode(*bytes);
    if (!replay) return engine::Error(path.string() + ": " + replay.error());
    return replay;
}
