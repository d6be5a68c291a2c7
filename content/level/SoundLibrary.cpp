#include "content/level/SoundLibrary.h"

#include <future>
#include <memory>
#include <mutex>

namespace content {
namespace {

struct Pending {
    std::once_flag started;
    std::shared_future<std::shared_ptr<const GameSounds>> sounds;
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
        p.sounds = std::async(std::launch::async, [] {
                       return std::make_shared<const GameSounds>();
                   }).share();
    });
}

const GameSounds& SoundLibrary::Get() {
    Prepare();
    return *State().sounds.get();
}

}  // namespace content
