// StatusFile: --status-file FILE. After every frame the game appends one JSON line of
// what a player sees on the screen: the scene, the view's yaw, pitch and field of view,
// the rifle's rounds and zoom, the wind as the HUD shows it, the wave and the kills,
// each living animal's bearing, elevation and range from the middle of the view, the
// buttons the pointer can reach (window pixels, top-left origin) and the test ads'
// close buttons. A script plays from it with real input; nothing here moves the game.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "app/AppOptions.h"
#include "engine/ui/UIFocus.h"

namespace engine {
class Engine;
}

namespace ridgeline {

class StatusFile {
public:
    explicit StatusFile(const AppOptions& options);
    ~StatusFile();
    StatusFile(const StatusFile&) = delete;
    StatusFile& operator=(const StatusFile&) = delete;

    // After every frame: one line, flushed, so a reader never waits on a buffer.
    void AfterFrame(engine::Engine& engine);

private:
    void AddView();
    void AddAnimals();
    void AddButtons(engine::Engine& engine);
    void AddAds(engine::Engine& engine);

    const AppOptions& options_;
    std::FILE* file_ = nullptr;
    // Reused, so the lines cost few allocations once they have grown.
    std::string line_;
    std::string label_;  // a button's label, escaped
    std::vector<engine::UIFocus::Candidate> reachable_;
    uint64_t frame_ = 0;
};

}  // namespace ridgeline
