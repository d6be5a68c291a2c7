// file:// URLs are read as this machine's files without libcurl; other schemes and
// hosts are refused with a line naming the URL.
#include "engine/platform/UrlFetcher.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "tests/support/TempDir.h"

using engine::UrlFetcher;
using engine::UrlFetchOptions;

namespace {

// Linux lists the files mapped into the process in /proc/self/maps, so a loaded libcurl shows up
// there by name.
bool CurlMapped() {
    std::ifstream maps("/proc/self/maps");
    std::stringstream s;
    s << maps.rdbuf();
    return s.str().find("libcurl") != std::string::npos;
}

}  // namespace

TEST(UrlFetcherTest, FileUrlsAreReadWithoutLibcurl) {
    // Taken before the first fetch, because the library may already be mapped for another reason;
    // the check at the end is then skipped.
    const bool curlBefore = CurlMapped();
    testsupport::TempDir dir("url");
    // The temporary stream closes at the end of the statement, so the text is on disk before it is
    // fetched.
    std::ofstream(dir.path() / "a b.json") << R"({"AdTimer": 20})";
    const std::string path = (dir.path() / "a b.json").string();
    std::string escaped = path;
    escaped.replace(escaped.find(' '), 1, "%20");
    // The same file in three spellings: a bare path, localhost as the host, and the space written
    // as %20.
    for (const std::string& url :
         {"file://" + path, "file://localhost" + path, "file://" + escaped}) {
        const auto body = UrlFetcher::Fetch(url, {});
        ASSERT_TRUE(body) << url << ": " << body.error();
        EXPECT_EQ(*body, R"({"AdTimer": 20})") << url;
    }
    if (!curlBefore) {
        EXPECT_FALSE(CurlMapped()) << "a file:// read loaded libcurl";
    }
}

TEST(UrlFetcherTest, FileUrlsThatCannotBeReadSayWhy) {
    testsupport::TempDir dir("url");
    std::ofstream(dir.path() / "big.json") << std::string(64, 'x');
    struct Case {
        std::string url;
        const char* reason;
    };
    for (const Case& c : {
             Case{"file://" + (dir.path() / "missing.json").string(), "cannot open"},
             Case{"file://example.org/etc/hosts", "only files on this machine"},
             Case{"file://relative/path", "only files on this machine"},
             Case{"file://" + dir.path().string() + "/%00", "NUL"},
             Case{"file://" + (dir.path() / "big.json").string(), "larger than 32 bytes"},
             Case{"file://" + dir.path().string(), "cannot read"},
             Case{"ftp://127.0.0.1/x", "not a file://, http:// or https:// URL"},
         }) {
        // The limit of 32 is below the 64 bytes of big.json, which triggers the size message.
        const auto body = UrlFetcher::Fetch(c.url, UrlFetchOptions{.maxBytes = 32});
        ASSERT_FALSE(body) << c.url;
        EXPECT_NE(body.error().find(c.reason), std::string::npos) << c.url << ": " << body.error();
    }
}
