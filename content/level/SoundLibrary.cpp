#include "content/level/SoundLibrary.h"

#include <memory>
#include <mutex>

#include "engine/threads/WorkerThread.h"

namespace content {
namespace {

struct Pending {
    std::once_flag started;
    // Last, so that it is joined (at exit) before the sounds it renders go away.
    std::unique_ptr<engine::WorkerThread> worker;
};

Pending& State() {
    static Pending pending;
    return pending;
}

}  // namespace

void SoundLibrary::Prepare() {
    const GameSounds& sounds = Get();
    Pending& p = State();
    // The clips' samples are plain arrays: nothing of the engine is touched off the
    // main thread, and a clip played meanwhile waits for its own samples only.
    std::call_once(p.started, [&p, &sounds] {
        p.worker = std::make_unique<engine::WorkerThread>("sounds");
        p.worker->Post([&sounds](std::stop_token) { sounds.MakeAll(); });
    });
}

const GameSounds& SoundLibrary::Get() {
    // Made before the worker's state, so it outlives the worker's join at exit.
    static const GameSounds sounds;
    return sounds;
}

}  // namespace content
