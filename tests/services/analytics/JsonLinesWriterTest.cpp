#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <string>

#include "engine/util/Log.h"
#include "services/analytics/JsonLinesWriter.h"
#include "tests/support/CoreFixture.h"

using services::JsonLinesWriter;

namespace {

std::vector<std::string> FileLines(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream all;
    all << in.rdbuf();
    return coretest::Lines(all.str());
}

}  // namespace

class JsonLinesWriterTest : public coretest::CoreTest {};

TEST_F(JsonLinesWriterTest, AppendsLinesInOrderAndCreatesTheFolder) {
    const auto file = dir / "nested" / "folder" / "out.jsonl";
    {
        JsonLinesWriter writer(file);
        for (int i = 0; i < 500; ++i)
            ASSERT_TRUE(writer.Append("{\"i\":" + std::to_string(i) + "}"));
        writer.Flush();
        // These 500 lines have indexes 0 to 499 in the file; the one appended after the flush
        // becomes index 500, making 501.
        EXPECT_EQ(writer.linesWritten(), 500u);
        EXPECT_EQ(writer.linesDropped(), 0u);
        writer.Append("{\"last\":true}");
        // The destructor writes what is still waiting.
    }
    const auto lines = FileLines(file);
    ASSERT_EQ(lines.size(), 501u);
    EXPECT_EQ(lines[0], "{\"i\":0}");
    EXPECT_EQ(lines[499], "{\"i\":499}");
    EXPECT_EQ(lines[500], "{\"last\":true}");

    // A second writer (the next run) appends instead of replacing.
    {
        JsonLinesWriter again(file);
        again.Append("{\"run\":2}");
    }
    EXPECT_EQ(FileLines(file).size(), 502u);
}

TEST_F(JsonLinesWriterTest, FullBufferDropsNewLinesWithOneWarningPerRunOfDrops) {
    engine::Log::Capture log;
    // 64 bytes of buffer: a 100-byte line can never fit, whatever the disk does.
    JsonLinesWriter writer(dir / "small.jsonl", 64);
    const std::string big(100, 'y');
    EXPECT_FALSE(writer.Append(big));
    EXPECT_FALSE(writer.Append(big));
    EXPECT_EQ(log.Count("write buffer is full"), 1u);
    // An accepted line ends the run of drops, so the next drop warns again. Over the whole test
    // that makes two warnings for three dropped lines, with one line written.
    EXPECT_TRUE(writer.Append("{}"));
    EXPECT_FALSE(writer.Append(big));
    EXPECT_EQ(log.Count("write buffer is full"), 2u);
    writer.Flush();
    EXPECT_EQ(writer.linesDropped(), 3u);
    EXPECT_EQ(writer.linesWritten(), 1u);
}

TEST_F(JsonLinesWriterTest, FailingDiskCostsOneErrorLineAndTheWriterGoesOn) {
    struct Case {
        const char* what;
        std::filesystem::path file;
    };
    // A regular file where the folder should be: nothing can be created under it.
    const auto blocker = dir / "blocker";
    std::ofstream(blocker) << "not a folder";
    // A pipe takes a few pages and then blocks its writer (and the game's exit) for ever.
    const auto pipe = dir / "pipe.jsonl";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const Case cases[] = {{"disk full", "/dev/full"},
                          {"unwritable folder", blocker / "analytics" / "events.jsonl"},
                          {"a named pipe", pipe}};
    const std::string pad(40 * 1024, ' ');  // three batches fill a pipe's buffer
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::Log::Capture log;
        JsonLinesWriter writer(c.file);
        for (int batch = 0; batch < 3; ++batch) {
            writer.Append("{\"batch\":" + std::to_string(batch) + "}" + pad);
            writer.Flush();
        }
        EXPECT_TRUE(writer.failing());
        EXPECT_EQ(writer.linesWritten(), 0u);
        EXPECT_EQ(writer.linesDropped(), 3u);
        const auto errors = log.Lines(engine::Log::Channel::Error);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].text.find("--data-dir"), std::string::npos) << errors[0].text;
    }
}
