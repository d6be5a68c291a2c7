// DeferredSamples: the samples of a clip that is made before them (a synthesised
// sound, whose length is known from its recipe). They are made the first time anybody
// asks, once, on whichever thread asks first (the others wait for it), so a run that
// plays into no device never makes them and one that does can make them on a worker.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace engine {

class DeferredSamples {
public:
    using Make = std::function<std::vector<int16_t>()>;

    // `count` samples (interleaved, all channels) that `make` will return; `name`
    // names the clip in the error line when it returns another count.
    DeferredSamples(std::string name, std::size_t count, Make make);

    std::size_t count() const { return count_; }
    bool made() const { return made_.load(std::memory_order_acquire); }
    // The samples, made now if nobody made them yet. Always `count()` long: a recipe
    // that returns another length is cut or padded with silence and named, so the
    // clip plays as long as it said it would.
    const std::vector<int16_t>& Get() const;
    // How many samples the recipe returned (before any cut or padding); 0 until made.
    std::size_t madeCount() const { return made() ? madeCount_ : 0; }

private:
    std::string name_;
    std::size_t count_;
    mutable Make make_;
    mutable std::once_flag once_;
    mutable std::vector<int16_t> samples_;
    mutable std::size_t madeCount_ = 0;
    mutable std::atomic<bool> made_{false};
};

}  // namespace engine
