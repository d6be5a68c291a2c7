// JobBatch: runs N independent tasks on a few threads and waits for all of them, for
// work that is many small pieces (sounds rendered at start-up, far-detail meshes). The
// calling thread takes tasks too, so one task runs without a thread being made.
#pragma once

#include <cstddef>
#include <functional>

namespace engine {

class JobBatch {
public:
    // Calls task(i) once for every i in [0, count), each on one of at most `maxThreads`
    // threads (the caller's included; never more than the cores nor than `count`), and
    // returns when every call has returned. Tasks are taken in index order, so the
    // longest ones go first when they are listed first. A task must not throw.
    static void Run(std::size_t count, const std::function<void(std::size_t)>& task,
                    unsigned maxThreads);
    // Threads Run would use for `count` tasks.
    static unsigned ThreadsFor(std::size_t count, unsigned maxThreads);
};

}  // namespace engine
