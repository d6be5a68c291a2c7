// ReplaySaver: keeps the longest kill ever in its replay file, judging and writing
// it on a thread of its own. A save is a few milliseconds of disk, many more on a busy
// one, and a kill's frames must not wait for it.
#pragma once

#include <filesystem>
#include <memory>

#include "game/level/ShotReplay.h"

namespace engine {
class WorkerThread;
}

class ReplaySaver {
public:
    explicit ReplaySaver(std::filesystem::path file);
    // Finishes every offer made before, then stops its thread: a kill is never lost to
    // the end of a level or of the game.
    ~ReplaySaver();
    ReplaySaver(const ReplaySaver&) = delete;
    ReplaySaver& operator=(const ReplaySaver&) = delete;

    // Main thread. Writes `replay` if it is longer than the kill the file holds (read
    // once, on the saver's thread). A file that cannot be read is named in a warning and
    // left as it is: it may be a later game's.
    void Offer(std::shared_ptr<const ShotReplay> replay);

    // Blocks until every offer made before the call has been judged and, if longer,
    // written. For tests and the end of a level; never from a frame.
    void Wait();

    const std::filesystem::path& file() const { return file_; }

private:
    void Judge(const ShotReplay& replay);  // on the saver's thread

    const std::filesystem::path file_;
    float saved_ = -1.0f;  // the distance of the kill on disk; -1 until read (saver's thread)
    std::unique_ptr<engine::WorkerThread> worker_;
};
