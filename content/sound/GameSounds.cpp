#include "content/sound/GameSounds.h"

#include <algorithm>
#include <array>
#include <string>

#include <spdlog/spdlog.h>

#include "content/sound/AnimalSounds.h"
#include "content/sound/MusicSounds.h"
#include "content/sound/Synth.h"
#include "content/sound/UiSounds.h"
#include "content/sound/WeaponSounds.h"
#include "engine/threads/JobBatch.h"

namespace content {
namespace {

struct Recipe {
    std::string_view name;
    Signal (*make)();
    // The mix: every clip is scaled to this peak, so the relative loudness of
    // the game's sounds is set here in one table. Gunshots take the most
    // headroom; music sits well under the effects; interface sounds stay polite.
    float peak;
    bool loop = false;
};

constexpr std::array kRecipes = {
    Recipe{"BG", MakeBackgroundLoop, 0.26f, true},
    Recipe{"MainMenu", MakeMenuLoop, 0.6f, true},
    Recipe{"Click", MakeClick, 0.5f},
    Recipe{"tap", MakeTap, 0.4f},
    Recipe{"dead", MakeDead, 0.85f},
    Recipe{"Lion", MakeLion, 0.9f},
    Recipe{"Lioness", MakeLioness, 0.85f},
    Recipe{"Tiger", MakeTiger, 0.85f},
    Recipe{"Gurilla", MakeGorilla, 0.85f},
    Recipe{"Hyena", MakeHyena, 0.8f},
    Recipe{"Rhino", MakeRhino, 0.85f},
    Recipe{"Shot", MakeShot, 0.95f},
    Recipe{"Shot2", MakeShot2, 0.97f},
    Recipe{"BoltStart", MakeBoltStart, 0.6f},
    Recipe{"BoltEnd", MakeBoltEnd, 0.6f},
    Recipe{"ReloadStart", MakeReloadStart, 0.6f},
    Recipe{"ReloadEnd", MakeReloadEnd, 0.6f},
    Recipe{"CaseClink", MakeCaseClink, 0.45f},
    Recipe{"HitFlesh", MakeHitFlesh, 0.8f},
    Recipe{"HitGround", MakeHitGround, 0.7f},
};

constexpr auto kNames = [] {
    std::array<std::string_view, kRecipes.size()> names{};
    for (size_t i = 0; i < kRecipes.size(); ++i) names[i] = kRecipes[i].name;
    return names;
}();

}  // namespace

GameSounds::GameSounds() {
    // Each recipe is independent and deterministic, so they are rendered on a few
    // threads: start-up waits for the longest clip (the music) instead of the sum.
    // The list starts with the music so the long jobs begin first.
    clips_.resize(kRecipes.size());
    engine::JobBatch::Run(
        kRecipes.size(),
        [this](size_t i) {
            const Recipe& r = kRecipes[i];
            clips_[i] = ToClip(std::string(r.name), r.make(), r.peak);
        },
        4);
}

engine::AudioClipPtr GameSounds::Get(std::string_view name) const {
    for (size_t i = 0; i < kRecipes.size(); ++i) {
        if (kRecipes[i].name == name) return clips_[i];
    }
    std::string known;
    for (std::string_view n : kNames) {
        if (!known.empty()) known += ", ";
        known += n;
    }
    spdlog::warn("No sound named '{}'; the sounds are: {}", name, known);
    return nullptr;
}

std::span<const std::string_view> GameSounds::Names() {
    return kNames;
}

bool GameSounds::IsLoop(std::string_view name) {
    for (const Recipe& r : kRecipes) {
        if (r.name == name) return r.loop;
    }
    return false;
}

}  // namespace content
