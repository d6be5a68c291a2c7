#include "services/remoteconfig/LocalRemoteConfig.h"

#include <fmt/format.h>

#include <random>
#include <system_error>

#include "engine/core/Engine.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/platform/Platform.h"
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
    worker_ = std::make_unique<engine::WorkerThread>("remote config");
    ServiceSlot<RemoteConfig>::Claim(this);
}

void LocalRemoteConfig::OnDestroy() {
    ServiceSlot<RemoteConfig>::Release(this);
    *alive_ = false;
    // A transfer aborts at its next progress call, at most about a second away. The
    // worker is joined, not left to run: a detached fetch outliving the game would
    // still be inside libcurl while the process tears its statics down, and crash
    // there. The service goes only when its long-lived object does (shut-down or a
    // test's end), so the wait never falls on a frame of play.
    worker_.reset();
}

std::filesystem::path LocalRemoteConfig::CachePath() const {
    return engine::Engine::Current().platform().DataFolder() / kCacheFile;
}

std::string LocalRemoteConfig::EffectiveUrl() const {
    if (!url.empty()) return url;
    std::filesystem::path shipped = engine::Platform::FindShippedFile(kShippedDocument);
    // Not shipped: the fetch fails naming the place a build would have put it.
    if (shipped.empty())
        shipped = engine::Platform::ExecutablePath().parent_path() / kShippedDocument;
    return "file://" + shipped.string();
}

void LocalRemoteConfig::LoadCache() {
    const auto path = CachePath();
    // A fetch killed while it kept its document left a temporary file beside it.
    engine::AtomicFile::RemoveStaleTemporariesOf(path);
    // The data folder is outside input: a link loop, an over-long name or a folder
    // we may not enter costs the cache, never the start-up.
    std::error_code ec;
    const bool exists = std::filesystem::exists(path, ec);
    if (ec) {
        // When the whole data folder is unusable the persister says so at start-up.
        if (!engine::Engine::Current().platform().DataFolderProblem().empty())
            engine::Log::Debug("remote config: no cache in an unusable data folder ({})",
                               ec.message());
        else
            engine::Log::Error("remote config: cannot look for the cache {}: {}; starting "
                               "without it",
                               path.string(), ec.message());
        return;
    }
    if (!exists) return;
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
    if (!worker_) worker_ = std::make_unique<engine::WorkerThread>("remote config");
    // A data folder that takes no files was said at start-up; trying to keep the
    // document there would only say it again.
    const bool keepCache = engine::Engine::Current().platform().DataFolderProblem().empty();
    worker_->Post([this, queue = engine::MainThreadQueue::Current(), alive = alive_, target,
                   options, limits = limits, cache = CachePath(), keepCache,
                   worker = worker_.get()](std::stop_token stop) {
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
            if (keepCache) std::filesystem::create_directories(cache.parent_path(), ec);
            if (!keepCache)
                engine::Log::Debug("remote config: the data folder takes no files; the "
                                   "settings are not kept");
            else if (auto written = engine::AtomicFile::Write(cache, *body); !written)
                engine::Log::Warn("remote config: cannot keep the settings in {}: {}",
                                  cache.string(), written.error());
        }
        // Shared so the hand-over fits a copyable task; the document itself moves.
        auto fetched = std::make_shared<nlohmann::json>(std::move(doc));
        queue->Post([this, alive, worker, response = std::move(response), fetched]() mutable {
            if (!*alive) return;
            --inFlight_;
            if (response.status == RemoteFetchStatus::Success) {
                settings_.swap(*fetched);
                origin_ = RemoteConfigOrigin::Remote;
                // `fetched` now holds the replaced settings. Freeing a large document
                // node by node would cost the frame what the worker saved it, so it
                // goes back to the worker (which exists while `alive` holds), as the
                // only owner left.
                if (fetched->size() > 256)
                    worker->Post([old = std::move(fetched)](std::stop_token) {});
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
