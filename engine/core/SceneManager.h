// SceneManager: the build list of scene builders, scene loads at the end of the
// frame (also in the background with held activation), and the kept objects.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/AsyncOperation.h"
#include "engine/core/Scene.h"

namespace engine {

class World;
class GameObject;

struct SceneDefinition {
    std::string name;
    std::function<void(Scene&)> build;  // creates the objects and sets their fields
};

class SceneManager {
public:
    explicit SceneManager(World& world);
    ~SceneManager();

    void SetBuildList(std::vector<SceneDefinition> scenes);
    int sceneCountInBuildSettings() const { return static_cast<int>(buildList_.size()); }
    // -1 when no scene of that name is in the build list.
    int BuildIndexOf(std::string_view name) const;

    // Replaces the active scene at the end of the frame. An index or name that is not
    // in the build list is refused with a log line; returns whether it was accepted.
    bool LoadScene(int buildIndex);
    bool LoadScene(std::string_view name);
    // Background load: progress rises while the load runs; with allowSceneActivation
    // false the load waits at 0.9. Null when the scene is unknown.
    std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);
    std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name);

    Scene& activeScene() { return *active_; }
    const std::string& activeSceneName() const { return active_->name(); }
    int activeSceneIndex() const { return active_->buildIndex(); }
    // Holds the objects marked to survive scene loads.
    Scene& keptScene() { return *kept_; }

    // Moves a root object (and its children) into the kept scene.
    void DontDestroyOnLoad(GameObject& go);

    // Called by the engine at the end of every frame.
    void ProcessPendingLoads();
    // Frames a background load takes before it is ready (at least 1).
    void SetBackgroundLoadFrames(int frames) { backgroundFrames_ = frames < 1 ? 1 : frames; }

private:
    void Activate(int buildIndex);

    World& world_;
    std::vector<SceneDefinition> buildList_;
    std::unique_ptr<Scene> active_;
    std::unique_ptr<Scene> kept_;
    int pendingLoad_ = -1;
    struct Background {
        int buildIndex;
        int framesLeft;
        int framesTotal;
        std::shared_ptr<AsyncOperation> op;
    };
    std::vector<Background> background_;
    int backgroundFrames_ = 3;
};

}  // namespace engine
