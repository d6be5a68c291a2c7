/*
 * Queues scene changes when they are requested and carries them out later in ProcessPendingLoads,
 * so the code asking for a load does not lose its scene in mid-call. Direct loads share one
 * pending index, while background loads wait in a queue and report through a shared
 * AsyncOperation. Both end in Activate, which empties the active scene and builds the next.
 * Objects moved to the kept scene no longer belong to the one being emptied.
 */
#include "engine/core/SceneManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/util/Log.h"

namespace engine {

SceneManager::SceneManager(World& world)
    : world_(world),
      active_(std::make_unique<Scene>(world, "Untitled", -1)),
      kept_(std::make_unique<Scene>(world, "DontDestroyOnLoad", -1)) {}

SceneManager::~SceneManager() = default;

void SceneManager::SetBuildList(std::vector<SceneDefinition> scenes) {
    buildList_ = std::move(scenes);
}

int SceneManager::BuildIndexOf(std::string_view name) const {
    // With duplicate names the first entry wins.
    for (size_t i = 0; i < buildList_.size(); ++i)
        if (buildList_[i].name == name) return static_cast<int>(i);
    return -1;
}

bool SceneManager::LoadScene(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= sceneCountInBuildSettings()) {
        Log::Error("LoadScene: no scene {} in the build list ({} scenes); check the index",
                   buildIndex, sceneCountInBuildSettings());
        return false;
    }
    // A single slot: a second request before the end of the frame replaces the first.
    pendingLoad_ = buildIndex;
    return true;
}

bool SceneManager::LoadScene(std::string_view name) {
    int i = BuildIndexOf(name);
    if (i < 0) {
        Log::Error("LoadScene: no scene named '{}' in the build list; check the name", name);
        return false;
    }
    return LoadScene(i);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= sceneCountInBuildSettings()) {
        Log::Error("LoadSceneAsync: no scene {} in the build list ({} scenes); check the index",
                   buildIndex, sceneCountInBuildSettings());
        return nullptr;
    }
    auto op = std::make_shared<AsyncOperation>();
    // The frame count is copied now, so a later SetBackgroundLoadFrames leaves queued loads
    // unchanged.
    background_.push_back({buildIndex, backgroundFrames_, backgroundFrames_, op});
    return op;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view name) {
    int i = BuildIndexOf(name);
    if (i < 0) {
        Log::Error("LoadSceneAsync: no scene named '{}' in the build list; check the name", name);
        return nullptr;
    }
    return LoadSceneAsync(i);
}

void SceneManager::DontDestroyOnLoad(GameObject& go) {
    Transform& root = go.transform().root();
    if (&root != &go.transform())
        Log::Warn("DontDestroyOnLoad: '{}' is not a root object; its root '{}' is kept instead",
                  go.name(), root.gameObject().name());
    // Walks the whole hierarchy with an explicit stack, because every descendant carries its own
    // scene pointer and flag.
    std::vector<Transform*> stack{&root};
    while (!stack.empty()) {
        Transform* t = stack.back();
        stack.pop_back();
        t->gameObject().scene_ = kept_.get();
        t->gameObject().dontDestroyOnLoad_ = true;
        for (Transform* c : t->children()) stack.push_back(c);
    }
}

void SceneManager::Activate(int buildIndex) {
    // Unload: every object of the active scene goes, with OnDisable and OnDestroy.
    world_.DestroySceneObjects(*active_);
    const SceneDefinition& def = buildList_[static_cast<size_t>(buildIndex)];
    active_ = std::make_unique<Scene>(world_, def.name, buildIndex);
    World::BuildScope scope(world_);
    if (def.build) def.build(*active_);
}

void SceneManager::ProcessPendingLoads() {
    if (pendingLoad_ >= 0) {
        int index = pendingLoad_;
        // Cleared before activation, so a LoadScene made by the builder stays pending for the next
        // call.
        pendingLoad_ = -1;
        Activate(index);
    }
    if (background_.empty()) return;
    // Background loads finish one at a time, in the order requested.
    Background& b = background_.front();
    if (b.framesLeft > 0) {
        --b.framesLeft;
        // With 3 frames in total, progress goes 0.3, 0.6, 0.9; the last tenth is left for
        // activation. Only the front entry counts down, so a held load also holds those behind it.
        b.op->progress =
            0.9f * (1.0f - static_cast<float>(b.framesLeft) / static_cast<float>(b.framesTotal));
    }
    if (b.framesLeft == 0 && b.op->allowSceneActivation) {
        // The entry is copied out and erased first: b dies with the erase, and a builder may queue
        // more loads during Activate.
        auto op = b.op;
        int index = b.buildIndex;
        background_.erase(background_.begin());
        Activate(index);
        op->progress = 1.0f;
        // Set only after the builder has returned, so a caller polling isDone finds the new scene
        // in place.
        op->isDone = true;
    }
}

}  // namespace engine
