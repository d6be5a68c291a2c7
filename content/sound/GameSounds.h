// GameSounds: every sound of the game, handed out by name. The clips exist at once with
// their lengths; their samples are synthesised when first played into a device, or all
// together by MakeAll, so a run with no sound output never renders any.
#pragma once

#include <span>
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace content {

class GameSounds {
public:
    // Makes every clip without its samples. Once rendered they are the same bytes on
    // every run and every machine that builds the same code, since nothing depends on
    // the clock or on chance.
    GameSounds();
    // Renders every clip's samples now, on a few threads (some tens of milliseconds);
    // clips already rendered are skipped. Thread-safe.
    void MakeAll() const;

    // The clip of that exact name, or null (with a warning naming the known
    // ones) for a name the game has no sound for. Names are case-sensitive.
    engine::AudioClipPtr Get(std::string_view name) const;

    // Every clip name, in the order they are generated.
    static std::span<const std::string_view> Names();

    // The music clips, made to be played looping.
    static bool IsLoop(std::string_view name);

private:
    std::vector<engine::AudioClipPtr> clips_;  // in the order of Names()
};

}  // namespace content
