// LocalRemoteConfig: the remote-configuration service of this build. A fetch reads a
// JSON document from a URL on a worker thread (file:// by default, http(s):// for
// operators), checks it, keeps the last good one in the data folder and reports on the
// main loop. Until a fetch succeeds, the cached document of an earlier run is served.
#pragma once

#include <nlohmann/json.hpp>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/threads/WorkerThread.h"
#include "services/remoteconfig/RemoteConfig.h"
#include "services/remoteconfig/RemoteDocument.h"

namespace services {

class LocalRemoteConfig : public engine::Component, public RemoteConfig {
public:
    // Editor values; Awake lays the run's settings "services.remoteConfig.url",
    // ".timeoutSeconds" and ".failInitialize" over them.
    // Empty means the document shipped with the game (kShippedDocument, found beside
    // the executable or in the installed share/ridgeline).
    std::string url;
    float timeoutSeconds = 10.0f;
    // Plays a service whose start-up fails (for the game's not-started path).
    bool failInitialize = false;
    RemoteDocumentLimits limits;

    // The cache, relative to the data folder.
    static constexpr const char* kCacheFile = "remoteconfig/last-good.json";
    static constexpr const char* kShippedDocument = "config/remote.json";

    void Awake() override;
    void OnDestroy() override;

    std::shared_ptr<const RemoteTask> InitializeAsync() override;
    bool IsSignedIn() const override { return !userId_.empty(); }
    std::shared_ptr<const RemoteTask> SignInAnonymouslyAsync() override;
    void FetchConfigs(const RemoteAttributes& user, const RemoteAttributes& app) override;
    int GetInt(std::string_view key, int fallback) const override;
    bool GetBool(std::string_view key, bool fallback) const override;
    bool HasKey(std::string_view key) const override;

    const nlohmann::json& settings() const { return settings_; }
    RemoteConfigOrigin origin() const { return origin_; }
    const std::string& userId() const { return userId_; }
    // Fetches started and not yet reported.
    int fetchesInFlight() const { return inFlight_; }
    std::filesystem::path CachePath() const;
    std::string EffectiveUrl() const;

private:
    std::shared_ptr<const RemoteTask> CompleteLater(bool fail, std::string error);
    void LoadCache();
    const nlohmann::json* Find(std::string_view key) const;

    nlohmann::json settings_ = nlohmann::json::object();
    RemoteConfigOrigin origin_ = RemoteConfigOrigin::None;
    bool initialized_ = false;
    std::string userId_;
    int inFlight_ = 0;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    // Transfers, parses, cache writes and freeing replaced documents, one at a time.
    // Started with the service, so no fetch pays for creating a thread on its frame.
    std::unique_ptr<engine::WorkerThread> worker_;
};

}  // namespace services
