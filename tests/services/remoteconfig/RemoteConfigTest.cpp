#include <gtest/gtest.h>

#include <fstream>

#include "engine/serialization/AtomicFile.h"
#include "engine/util/Log.h"
#include "services/remoteconfig/LocalRemoteConfig.h"
#include "tests/support/CoreFixture.h"
#include "tests/support/LoopbackHttpServer.h"

using services::LocalRemoteConfig;
using services::RemoteConfigOrigin;
using services::RemoteFetchResponse;
using services::RemoteFetchStatus;
using testsupport::LoopbackHttpServer;

namespace {

const std::string kGood = R"({"AdTimer": 60, "AdmobFirst": true, "reviewbool_1": false})";

class RemoteConfigTest : public coretest::CoreTest {
protected:
    LocalRemoteConfig& Service(const std::string& url) {
        auto& rc = scene().Create("RemoteConfig").AddComponent<LocalRemoteConfig>();
        rc.url = url;
        // Half a second is shorter than the 1500 ms delay of the "/slow" answer, so that case
        // times out, yet well inside the two seconds FramesUntil waits, so the failure is still
        // seen.
        rc.timeoutSeconds = 0.5f;
        rc.FetchCompleted.AddListener(
            [this](const RemoteFetchResponse& r) { responses.push_back(r); });
        return rc;
    }
    // Fetches and waits for the answer on the main loop.
    const RemoteFetchResponse& Fetch(LocalRemoteConfig& rc) {
        // Counting first lets this work after earlier answers: with three already stored it waits
        // for the fourth. The returned reference points into the vector, so read it before the
        // next fetch, whose push_back may move the elements.
        const std::size_t before = responses.size();
        rc.FetchConfigs({}, {});
        EXPECT_TRUE(FramesUntil([&] { return responses.size() > before; }));
        return responses.back();
    }
    std::string CacheText(const LocalRemoteConfig& rc) {
        auto text = engine::AtomicFile::ReadText(rc.CachePath());
        // When ReadText yields nothing the result is an empty string, so a comparison with kGood
        // simply fails.
        return text ? *text : std::string();
    }

    LoopbackHttpServer server;
    std::vector<RemoteFetchResponse> responses;
};

}  // namespace

TEST_F(RemoteConfigTest, FetchOverHttpReplacesTheSettingsAndKeepsThemInTheDataFolder) {
    server.On("/remote.json", {200, kGood});
    auto& rc = Service(server.Url("/remote.json"));
    EXPECT_EQ(rc.GetInt("AdTimer", 30), 30);  // nothing fetched yet
    rc.FetchConfigs({}, {});
    // The answer never arrives inside the call.
    EXPECT_TRUE(responses.empty());
    EXPECT_TRUE(FramesUntil([&] { return !responses.empty(); }));
    EXPECT_EQ(responses[0].status, RemoteFetchStatus::Success);
    EXPECT_EQ(rc.origin(), RemoteConfigOrigin::Remote);
    EXPECT_EQ(rc.GetInt("AdTimer", 30), 60);
    EXPECT_TRUE(rc.GetBool("AdmobFirst", false));
    // A value of the wrong type, or a missing key, reads as the default.
    EXPECT_EQ(rc.GetInt("AdmobFirst", 7), 7);
    EXPECT_TRUE(rc.GetBool("UseMediationBanner", true));
    // Compared as text, so the cache has to hold the body as served, spacing and key order
    // included, not a re-serialised copy.
    EXPECT_EQ(CacheText(rc), kGood);
    // One request in total shows that the getters read stored settings and do not ask the server
    // again.
    EXPECT_EQ(server.requests(), 1);
}

// All the bad answers go to one component after a single good fetch, so each case also proves that
// the failures before it changed nothing.
TEST_F(RemoteConfigTest, RefusedAnswersKeepTheLastGoodSettingsAndCache) {
    struct Case {
        const char* path;
        LoopbackHttpServer::Answer answer;
        // A fragment the error text must contain. For "/cut" it is the path itself, so that error
        // has to name the URL.
        const char* reason;
    };
    // The NUL case passes its length because a plain C string would end at the NUL: 2 bytes of
    // "{}", the NUL and 14 more make 17. The deep case is only 80 bytes long, so its nesting
    // refuses it and not its size.
    const Case cases[] = {
        {"/slow", {200, kGood, 1500}, "timed out"},
        {"/broken", {200, R"({"AdTimer": )"}, "not valid JSON"},
        {"/cut", {200, kGood, 0, true}, "/cut"},
        {"/error", {500, "oops"}, "500"},
        {"/array", {200, "[1, 2]"}, "not an object"},
        // The parser would stop at the NUL and take the text for an empty object.
        {"/nul", {200, std::string("{}\0{\"AdTimer\": 1}", 17)}, "NUL byte at 2"},
        {"/deep",
         {200, std::string(40, '[') + std::string(40, ']')},
         "nested deeper than 16 levels"},
        {"/large", {200, "{\"pad\": \"" + std::string(4096, 'x') + "\"}"}, "larger than"},
    };
    server.On("/good", {200, kGood});
    for (const Case& c : cases) server.On(c.path, c.answer);
    auto& rc = Service(server.Url("/good"));
    // Set between the two sizes that matter: kGood fits easily, while the "/large" body has 9 +
    // 4096 + 2 = 4107 bytes.
    rc.limits.maxBytes = 2048;
    // An assertion that stops the test, since the checks below for kept values mean nothing
    // without a good fetch first.
    ASSERT_EQ(Fetch(rc).status, RemoteFetchStatus::Success);

    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // A new capture per case, opened before the fetch, so the count of one error line below
        // covers this case alone.
        engine::Log::Capture log;
        rc.url = server.Url(c.path);
        const RemoteFetchResponse& r = Fetch(rc);
        EXPECT_EQ(r.status, RemoteFetchStatus::Failed);
        EXPECT_EQ(r.origin, RemoteConfigOrigin::Remote);  // still the good fetch's values
        EXPECT_NE(r.error.find(c.reason), std::string::npos) << r.error;
        EXPECT_EQ(rc.GetInt("AdTimer", 30), 60);
        EXPECT_EQ(CacheText(rc), kGood);
        EXPECT_EQ(log.Lines(engine::Log::Channel::Error).size(), 1u);
    }
}

TEST_F(RemoteConfigTest, CacheOfAnEarlierRunIsServedUntilAFetchSucceeds) {
    const auto cache = dir / LocalRemoteConfig::kCacheFile;
    // An output stream does not create folders, so the cache's parent has to exist first. The
    // temporary stream closes at the end of its statement, which puts the text on disk before the
    // component is made.
    std::filesystem::create_directories(cache.parent_path());
    std::ofstream(cache) << R"({"AdTimer": 45})";
    // A fetch from a folder with no document fails; the cached values stay.
    auto& rc = Service("file://" + (dir / "missing.json").string());
    EXPECT_EQ(rc.origin(), RemoteConfigOrigin::Cached);
    // The three numbers tell the sources apart: 30 is the caller's default, 45 the cache and 20
    // the later fetch.
    EXPECT_EQ(rc.GetInt("AdTimer", 30), 45);
    const RemoteFetchResponse& r = Fetch(rc);
    EXPECT_EQ(r.status, RemoteFetchStatus::Failed);
    EXPECT_EQ(r.origin, RemoteConfigOrigin::Cached);
    EXPECT_EQ(rc.GetInt("AdTimer", 30), 45);

    // The default transport is a file: a good document there replaces the cache.
    std::ofstream(dir / "remote.json") << R"({"AdTimer": 20})";
    rc.url = "file://" + (dir / "remote.json").string();
    EXPECT_EQ(Fetch(rc).status, RemoteFetchStatus::Success);
    EXPECT_EQ(rc.GetInt("AdTimer", 30), 20);
}

TEST_F(RemoteConfigTest, ACorruptCacheOrAForeignSchemeIsRefusedWithOneLine) {
    const auto cache = dir / LocalRemoteConfig::kCacheFile;
    std::filesystem::create_directories(cache.parent_path());
    std::ofstream(cache) << "{ torn";
    // Opened before the component exists, so a message logged while it loads the cache is caught
    // too.
    engine::Log::Capture log;
    auto& rc = Service("ftp://127.0.0.1/remote.json");
    EXPECT_EQ(rc.origin(), RemoteConfigOrigin::None);
    EXPECT_TRUE(log.Contains("ignoring the cache"));
    const RemoteFetchResponse& r = Fetch(rc);
    EXPECT_EQ(r.status, RemoteFetchStatus::Failed);
    EXPECT_NE(r.error.find("not a file://, http:// or https:// URL"), std::string::npos);
    EXPECT_EQ(r.origin, RemoteConfigOrigin::None);
}

TEST_F(RemoteConfigTest, StartUpAndSignInCompleteOnALaterFrame) {
    auto& rc = Service(server.Url("/none"));
    EXPECT_FALSE(rc.IsSignedIn());
    auto early = rc.SignInAnonymouslyAsync();  // before the start-up: refused
    auto init = rc.InitializeAsync();
    EXPECT_FALSE(init->isDone);
    Frames(1);
    EXPECT_TRUE(init->isDone);
    EXPECT_FALSE(init->failed);
    // Initialisation began right after this sign-in was asked for, but that does not rescue it:
    // the request is judged by the state at the time of the call.
    EXPECT_TRUE(early->failed);
    auto signIn = rc.SignInAnonymouslyAsync();
    Frames(1);
    EXPECT_TRUE(signIn->isDone && !signIn->failed);
    EXPECT_TRUE(rc.IsSignedIn());

    auto& broken = Service(server.Url("/none"));
    broken.failInitialize = true;
    auto failed = broken.InitializeAsync();
    Frames(1);
    // Failure is also a form of completion: both flags are set, so a caller waiting on isDone is
    // not left hanging.
    EXPECT_TRUE(failed->isDone && failed->failed);
}

TEST_F(RemoteConfigTest, DestroyingTheServiceAbortsAFetchAndNothingIsReported) {
    server.On("/slow", {200, kGood, 3000});
    auto& rc = Service(server.Url("/slow"));
    // Longer than the server's 3 s delay, so the timeout cannot be what ends the fetch early.
    rc.timeoutSeconds = 5.0f;
    rc.FetchConfigs({}, {});
    Frames(2);
    const auto start = std::chrono::steady_clock::now();
    engine::Destroy(rc.gameObject());
    // These frames give a late answer the chance to be delivered; without them the empty list
    // below would prove little.
    Frames(3);
    // The server answers after 3 s; going well before that shows the fetch was cut
    // short rather than waited out (the bound is loose for loaded machines).
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(2000));
    EXPECT_TRUE(responses.empty());
}

// The data folder comes from outside: whatever stands where the cache should be,
// the service starts without it, says so in one line and still fetches.
TEST_F(RemoteConfigTest, AnOddDataFolderCostsTheCacheNotTheStartUp) {
    server.On("/remote.json", {200, kGood});
    const auto loop = dir / "loop";
    std::filesystem::create_directories(loop / "remoteconfig");
    std::filesystem::create_symlink("last-good.json", loop / LocalRemoteConfig::kCacheFile);
    std::string longPath = dir.string();
    while (longPath.size() <= 4096) longPath += "/" + std::string(200, 'd');
    // The loop costs the cache alone, with its own line; a folder whose path cannot
    // be followed at all is said once at start-up by the persister.
    const std::filesystem::path folders[] = {loop, dir / std::string(256, 'n'), longPath};
    for (const auto& folder : folders) {
        SCOPED_TRACE(folder.string().substr(0, 80));
        eng.platform().SetDataFolder(folder);
        const bool folderUsable = eng.platform().DataFolderProblem().empty();
        EXPECT_EQ(folderUsable, folder == loop);
        engine::Log::Capture log;
        auto& rc = Service(server.Url("/remote.json"));
        EXPECT_EQ(rc.origin(), RemoteConfigOrigin::None);
        EXPECT_EQ(log.Lines(engine::Log::Channel::Error).size(), folderUsable ? 1u : 0u);
        EXPECT_EQ(log.Contains("starting without it"), folderUsable);
        EXPECT_EQ(Fetch(rc).status, RemoteFetchStatus::Success);
        engine::Destroy(rc.gameObject());
        Frames(1);
    }
}

TEST_F(RemoteConfigTest, StartUpRemovesTheLeftoversOfAKilledCacheWrite) {
    const auto cache = dir / LocalRemoteConfig::kCacheFile;
    std::filesystem::create_directories(cache.parent_path());
    const auto leftover = cache.parent_path() / ".last-good.json.tmp-999999999-4";
    std::ofstream(leftover) << kGood;
    Service(server.Url("/none"));
    EXPECT_FALSE(std::filesystem::exists(leftover));
}
