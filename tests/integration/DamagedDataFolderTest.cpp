// A data folder that takes no files is said once, at start-up, however many parts of
// the game keep files there.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/util/Log.h"
#include "services/analytics/LocalAnalyticsService.h"
#include "services/remoteconfig/LocalRemoteConfig.h"
#include "tests/support/CoreFixture.h"
#include "tests/support/HuntingFixture.h"

namespace {

enum class Folder { AFile, APipe };

class DamagedDataFolderTest : public HuntingFixture, public ::testing::WithParamInterface<Folder> {
protected:
    // Plays until every part that writes has tried: the settings fetch has come back
    // and each analytics journal has written (or failed to write) what it holds.
    void PlayUntilEveryWriterTried() {
        LoadHunt();
        // Listened to before the first frame: offline, the fetch may come back in it.
        auto* remote = engine::FindObjectOfType<services::LocalRemoteConfig>();
        ASSERT_NE(remote, nullptr);
        bool answered = false;
        remote->FetchCompleted.AddListener(
            [&](const services::RemoteFetchResponse&) { answered = true; });
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        for (int frame = 0; frame < 120 || !answered; ++frame) {
            ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "no fetch answer";
            eng.Frame(1.0 / 60.0);
        }
        for (auto* service : engine::FindObjectsOfType<services::LocalAnalyticsService>())
            if (service->journal()) service->journal()->Flush();
    }
};

TEST_P(DamagedDataFolderTest, AFolderThatTakesNoFilesIsSaidOnce) {
    const auto folder = dir_ / "data";
    if (GetParam() == Folder::AFile)
        std::ofstream(folder) << "x";
    else
        ASSERT_EQ(::mkfifo(folder.c_str(), 0600), 0);
    eng.platform().SetDataFolder(folder);
    // A fetch that succeeds, so the cache is written too.
    std::ofstream(dir_ / "remote.json") << R"({"AdTimer": 40})";
    eng.config().Set("services.remoteConfig.url", "file://" + (dir_ / "remote.json").string());
    engine::Log::Capture log;
    testing::internal::CaptureStdout();
    PlayUntilEveryWriterTried();
    const auto printed = coretest::Lines(testing::internal::GetCapturedStdout());
    // The persister's own lines and the log's above debug, about the folder.
    std::vector<std::string> said;
    for (const auto& line : printed)
        if (line.rfind("PersistableSO:", 0) == 0) said.push_back(line);
    for (const auto& line : log.Lines())
        if (line.level >= engine::Log::Level::Warn &&
            line.text.find(folder.string()) != std::string::npos)
            said.push_back(line.text);
    ASSERT_EQ(said.size(), 1u) << testing::PrintToString(said);
    EXPECT_NE(said[0].find("cannot hold progress"), std::string::npos) << said[0];
}

INSTANTIATE_TEST_SUITE_P(Folders, DamagedDataFolderTest,
                         ::testing::Values(Folder::AFile, Folder::APipe), [](const auto& info) {
                             return std::string(info.param == Folder::AFile ? "AFile" : "APipe");
                         });

}  // namespace
