// RemoteConfig: the remote-configuration service: start-up, anonymous sign-in, a fetch
// of the operators' settings, a notification when a fetch completes, and typed reads
// of the current settings with defaults.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Event.h"
#include "services/core/ServiceSlot.h"

namespace services {

// A step that completes later on the main loop; poll it from a routine
// (co_await engine::WaitUntil{[task] { return task->isDone; }}).
struct RemoteTask {
    bool isDone = false;
    bool failed = false;
    std::string error;  // set when failed
};

// Custom attributes sent with a fetch; the game sends none.
struct RemoteAttributes {};

enum class RemoteFetchStatus { Success, Failed };
// Where the current settings come from after the fetch.
enum class RemoteConfigOrigin { Remote, Cached, None };

struct RemoteFetchResponse {
    RemoteFetchStatus status = RemoteFetchStatus::Failed;
    RemoteConfigOrigin origin = RemoteConfigOrigin::None;
    std::string error;  // why the fetch failed
};

class RemoteConfig {
public:
    using FetchCompletedEvent = engine::Event<const RemoteFetchResponse&>;

    virtual ~RemoteConfig() = default;

    static RemoteConfig* Instance() { return ServiceSlot<RemoteConfig>::Get(); }

    virtual std::shared_ptr<const RemoteTask> InitializeAsync() = 0;
    virtual bool IsSignedIn() const = 0;
    virtual std::shared_ptr<const RemoteTask> SignInAnonymouslyAsync() = 0;

    // Raised on the main loop after every fetch, failed ones included.
    FetchCompletedEvent FetchCompleted;
    // Starts a fetch; the settings change (on success) just before FetchCompleted.
    virtual void FetchConfigs(const RemoteAttributes& user, const RemoteAttributes& app) = 0;

    // The current value of `key`, or `fallback` when the settings hold none of that type.
    virtual int GetInt(std::string_view key, int fallback) const = 0;
    virtual bool GetBool(std::string_view key, bool fallback) const = 0;
    virtual bool HasKey(std::string_view key) const = 0;
};

}  // namespace services
