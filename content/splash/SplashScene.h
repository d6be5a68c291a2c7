// SplashScene: the first scene of a normal start (build index 0). It carries the
// long-lived services, shows the game's logo growing over a filling bar and opens
// the menu after eight seconds, or when the first app-open ad closes.
#pragma once

namespace engine {
class Scene;
}

namespace content {

class SplashScene {
public:
    static constexpr const char* kName = "Splash";
    static void Build(engine::Scene& scene);
};

}  // namespace content
