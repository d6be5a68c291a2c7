/*
 * Hands each offered replay to one worker thread, where Judge compares its distance with the saved
 * one and writes only a longer kill. Since saved_ is used on that thread alone, it needs no lock.
 */
#include "game/level/ReplaySaver.h"

#include <future>
#include <system_error>
#include <utility>

#include "engine/threads/WorkerThread.h"
#include "engine/util/Log.h"
#include "game/level/ShotReplayFile.h"

ReplaySaver::ReplaySaver(std::filesystem::path file)
    : file_(std::move(file)), worker_(std::make_unique<engine::WorkerThread>("replay saver")) {}

ReplaySaver::~ReplaySaver() {
    // The worker drops what has not started when it goes: wait for it first.
    Wait();
}

void ReplaySaver::Offer(std::shared_ptr<const ShotReplay> replay) {
    if (!replay) return;
    worker_->Post([this, replay = std::move(replay)](std::stop_token) { Judge(*replay); });
}

void ReplaySaver::Wait() {
    std::promise<void> done;
    std::future<void> finished = done.get_future();
    worker_->Post([&done](std::stop_token) { done.set_value(); });
    finished.wait();
}

void ReplaySaver::Judge(const ShotReplay& replay) {
    if (saved_ < 0.0f) {
        std::error_code ec;
        if (!std::filesystem::exists(file_, ec)) {
            saved_ = 0.0f;
        } else if (auto old = ShotReplayFile::Load(file_)) {
            saved_ = old->distance;
        } else {
            engine::Log::Warn("ShotRecorder: {}", old.error());
            // saved_ stays negative, so the next offer tries the file again and nothing is written
            // over it until it can be read.
            return;
        }
    }
    if (replay.distance <= saved_) return;
    if (auto ok = ShotReplayFile::Save(file_, replay); !ok) {
        engine::Log::Warn("ShotRecorder: {}", ok.error());
        return;
    }
    // Raised only after a successful save; after a failed one, later kills are still measured
    // against the old distance.
    saved_ = replay.distance;
}
