// LongLivedServices: the long-lived objects every scene expects (event hub, persister, audio
// player, analytics, loading overlay). The first scene of a run creates them and they
// survive every load; a scene started directly creates them too, so it plays the same.
#pragma once

namespace engine {
class Scene;
}

namespace content {

class LongLivedServices {
public:
    // The progress files are "<kPersisterName>_<i>.pso" in the data folder.
    static constexpr const char* kPersisterName = "ridgeline";

    // Creates whichever of the services is not alive yet. Their own first-copy-wins
    // rule would remove a second copy anyway; skipping it keeps the scene tidy.
    static void EnsureIn(engine::Scene& scene);
};

}  // namespace content
