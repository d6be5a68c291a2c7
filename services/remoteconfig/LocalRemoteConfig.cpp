#include "services/remoteconfig/LocalRemoteConfig.h"

#include <fmt/format.h>

#include <random>

#include "engine/core/Engine.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/platform/UrlFetcher.h"
#include "engine/serialization/AtomicFile.h"
#include "engine/util/Log.h"

namespace services {

void LocalRemoteConfig::Awake() {
    const engine::Config& config = engine::Engine::Current().config();
    url = config.GetString("services.remoteConfig.url", url);
    timeoutSeconds = config.GetFloat("services.remoteConfig.timeoutSeconds", timeoutSeconds);
    failInitialize = config.GetBool("services.remoteConfig.failInitialize", failInitialize);
    LoadCache();
    ServiceSlot<RemoteConfig>::Claim(this);
}

void LocalRemoteConfig::OnDestroy() {
    ServiceSlot<RemoteConfig>::Release(this);
    *alive_ = false;
    // A transfer aborts at its next progress call, at most about a second away. The
    // threads are joined, not left to run: a detached fetch outliving the game would
    // still be inside libcurl while the process tears its statics down, and crash
    // there. The service goes only when its long-lived object does (shut-down or a
    // test's end), so the wait never falls on a frame of play.
    for (std::jthread& fetch : fetches_) fetch.request_stop();
    fetches_.clear();  // jthread joins
}

std::filesystem::path LocalRemoteConfig::CachePath() const {
    return engine::Engine::Current().platform().DataFolder() / kCacheFile;
}

std::string LocalRemoteConfig::EffectiveUrl() const {
    if (!url.empty()) return url;
    return "file://" + (std::filesystem::current_path() / "config" / "remote.json").string();
}

void LocalRemoteConfig::LoadCache() {
    const auto path = CachePath();
    if (!std::filesystem::exists(path)) return;
    auto text = engine::AtomicFile::ReadText(path, limits.maxBytes + 1);
    if (!text) {
        engine::Log::Error("remote config: cannot read the cache {}: {}", path.string(),
                           text.error());
        return;
    }
    auto doc = RemoteDocument::Parse(*text, limits);
    if (!doc) {
        engine::Log::Error(
            "remote config: ignoring the cache {}: {}; the next good fetch replaces it",
            path.string(), doc.error());
        return;
    }
    settings_ = std::move(*doc);
    origin_ = RemoteConfigOrigin::Cached;
}

std::shared_ptr<const RemoteTask> LocalRemoteConfig::CompleteLater(bool fail, std::string error) {
    auto task = std::make_shared<RemoteTask>();
    // Completed on the next frame, as a real service answers after a round trip at the
    // earliest: callers must not depend on an answer within the same call.
    engine::MainThreadQueue::Current()->Post([task, fail, error = std::move(error)] {
        task->failed = fail;
        task->error = error;
        task->isDone = true;
    });
    return task;
}

std::shared_ptr<const RemoteTask> LocalRemoteConfig::InitializeAsync() {
    if (failInitialize) {
        engine::Log::Error("remote config: the service did not start (failInitialize is set)");
        return CompleteLater(true, "the service did not start");
    }
    initialized_ = true;
    return CompleteLater(false, {});
}

std::shared_ptr<const RemoteTask> LocalRemoteConfig::SignInAnonymouslyAsync() {
    if (!initialized_) return CompleteLater(true, "sign-in before the service started");
    if (userId_.empty()) {
        std::random_device random;
        userId_ = fmt::format("anon-{:08x}{:08x}", random(), random());
    }
    return CompleteLater(false, {});
}

void LocalRemoteConfig::FetchConfigs(const RemoteAttributes&, const RemoteAttributes&) {
    const std::string target = EffectiveUrl();
    ++inFlight_;
    engine::UrlFetchOptions options;
    options.timeoutSeconds = timeoutSeconds;
    options.maxBytes = limits.maxBytes;
    fetches_.emplace_back([this, queue = engine::MainThreadQueue::Current(), alive = alive_, target,
                           options, limits = limits, cache = CachePath()](std::stop_token stop) {
        // Everything slow happens here: the transfer, the parse and the cache write.
        RemoteFetchResponse response;
        nlohmann::json doc;
        auto body = engine::UrlFetcher::Fetch(target, options, stop);
        if (stop.stop_requested()) return;
        if (!body) {
            response.error = body.error();
        } else if (auto parsed = RemoteDocument::Parse(*body, limits); !parsed) {
            response.error = fmt::format("{}: {}", target, parsed.error());
        } else {
            doc = std::move(*parsed);
            response.status = RemoteFetchStatus::Success;
            response.origin = RemoteConfigOrigin::Remote;
            std::error_code ec;
            std::filesystem::create_directories(cache.parent_path(), ec);
            if (auto written = engine::AtomicFile::Write(cache, *body); !written)
                engine::Log::Warn("remote config: cannot keep the settings in {}: {}",
                                  cache.string(), written.error());
        }
        queue->Post([this, alive, response = std::move(response), doc = std::move(doc)]() mutable {
            if (!*alive) return;
            --inFlight_;
            if (response.status == RemoteFetchStatus::Success) {
                settings_.swap(doc);
                origin_ = RemoteConfigOrigin::Remote;
                // Freeing a large document node by node would cost the frame what the
                // worker saved it: the old one goes away on a thread of its own.
                if (doc.size() > 256) std::thread([old = std::move(doc)] {}).detach();
            } else {
                response.origin = origin_;
                engine::Log::Error("remote config: fetch failed ({}); keeping the {} settings",
                                   response.error,
                                   origin_ == RemoteConfigOrigin::None ? "built-in" : "last good");
            }
            FetchCompleted.Invoke(response);
        });
    });
}

const nlohmann::json* LocalRemoteConfig::Find(std::string_view key) const {
    const auto it = settings_.find(key);
    return it == settings_.end() ? nullptr : &*it;
}

bool LocalRemoteConfig::HasKey(std::string_view key) const {
    return Find(key) != nullptr;
}

int LocalRemoteConfig::GetInt(std::string_view key, int fallback) const {
    const nlohmann::json* value = Find(key);
    if (!value || !value->is_number_integer()) return fallback;
    const auto whole = value->get<std::int64_t>();
    if (whole < std::numeric_limits<int>::min() || whole > std::numeric_limits<int>::max())
        return fallback;
    return static_cast<int>(whole);
}

bool LocalRemoteConfig::GetBool(std::string_view key, bool fallback) const {
    const nlohmann::json* value = Find(key);
    return value && value->is_boolean() ? value->get<bool>() : fallback;
}

}  // namespace services
