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
    // What `make` returns: a clip's length is known before its samples are made. A
    // recipe changed in length fails the sounds' test, which names the new count.
    size_t samples;
    bool loop = false;
};

constexpr std::array kRecipes = {
    Recipe{"BG", MakeBackgroundLoop, 0.26f, 529200, true},
    Recipe{"MainMenu", MakeMenuLoop, 0.6f, 352800, true},
    Recipe{"Click", MakeClick, 0.5f, 1103},
    Recipe{"tap", MakeTap, 0.4f, 2646},
    Recipe{"dead", MakeDead, 0.85f, 79380},
    Recipe{"Lion", MakeLion, 0.9f, 85995},
    Recipe{"Lioness", MakeLioness, 0.85f, 35280},
    Recipe{"Tiger", MakeTiger, 0.85f, 52920},
    Recipe{"Gurilla", MakeGorilla, 0.85f, 75484},
    Recipe{"Hyena", MakeHyena, 0.8f, 83702},
    Recipe{"Rhino", MakeRhino, 0.85f, 57330},
    Recipe{"Shot", MakeShot, 0.95f, 48510},
    Recipe{"Shot2", MakeShot2, 0.97f, 61740},
    Recipe{"BoltStart", MakeBoltStart, 0.6f, 8379},
    Recipe{"BoltEnd", MakeBoltEnd, 0.6f, 8820},
    Recipe{"ReloadStart", MakeReloadStart, 0.6f, 11025},
    Recipe{"ReloadEnd", MakeReloadEnd, 0.6f, 9922},
    Recipe{"CaseClink", MakeCaseClink, 0.45f, 14332},
    Recipe{"HitFlesh", MakeHitFlesh, 0.8f, 7717},
    Recipe{"HitGround", MakeHitGround, 0.7f, 15435},
};

constexpr auto kNames = [] {
    std::array<std::string_view, kRecipes.size()> names{};
    for (size_t i = 0; i < kRecipes.size(); ++i) names[i] = kRecipes[i].name;
    return names;
}();

}  // namespace

GameSounds::GameSounds() {
    clips_.reserve(kRecipes.size());
    for (const Recipe& r : kRecipes)
        clips_.push_back(DeferredClip(std::string(r.name), r.samples, r.make, r.peak));
}

void GameSounds::MakeAll() const {
    // Each recipe is independent and deterministic, so they are rendered on a few
    // threads: the wait is for the longest clip (the music) instead of the sum.
    // The list starts with the music so the long jobs begin first.
    engine::JobBatch::Run(
        clips_.size(), [this](size_t i) { (void)clips_[i]->Pcm(); }, 4);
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
