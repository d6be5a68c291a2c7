#include "content/level/SoundLibrary.h"

#include <future>
#include <memory>
#include <mutex>

#include "engine/threads/WorkerThread.h"

namespace content {
namespace {

struct Pending {
    std::once_flag started;
    std::shared_future<std::shared_ptr<const GameSounds>> sounds;
    // Last, so that it is joined (at exit) before the future it fills goes away.
    std::unique_ptr<engine::WorkerThread> worker;
};

Pending& State() {
    static Pending pending;
    return pending;
}

}  // namespace

void SoundLibrary::Prepare() {
    Pending& p = State();
    // The clips are plain sample arrays: nothing of the engine is touched off the
    // main thread until a scene hands them to audio sources.
    std::call_once(p.started, [&p] {
        auto promise = std::make_shared<std::promise<std::shared_ptr<const GameSounds>>>();
        p.sounds = promise->get_future().share();
        p.worker = std::make_unique<engine::WorkerThread>("sounds");
        p.worker->Post([promise](std::stop_token) {
            promise->set_value(std::make_shared<const GameSounds>());
        });
    });
}

const GameSounds& SoundLibrary::Get() {
    Prepare();
    return *State().sounds.get();
}

}  // namespace content
