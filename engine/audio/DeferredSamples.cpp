/*
 * Runs a clip's sample recipe once on first request, forces the result to the promised length, and
 * returns the same stored vector from then on.
 */
#include "engine/audio/DeferredSamples.h"

#include "engine/util/Log.h"

namespace engine {

DeferredSamples::DeferredSamples(std::string name, std::size_t count, Make make)
    : name_(std::move(name)), count_(count), make_(std::move(make)) {}

const std::vector<int16_t>& DeferredSamples::Get() const {
    std::call_once(once_, [this] {
        samples_ = make_ ? make_() : std::vector<int16_t>{};
        make_ = nullptr;  // whatever the recipe held goes with it
        madeCount_ = samples_.size();
        if (samples_.size() != count_) {
            Log::Error("Audio: clip \"{}\" was made with {} samples where it said {}; it is cut or "
                       "padded to {} (correct the count it is made with)",
                       name_, samples_.size(), count_, count_);
            samples_.resize(count_, 0);
        }
        // Set last with release order, so a thread that sees made() true through its acquire load
        // also sees madeCount_.
        made_.store(true, std::memory_order_release);
    });
    return samples_;
}

}  // namespace engine
