// The operator's report page in a real browser. A real game run fills a data folder, the
// tool writes the page, and headless Chromium, driven over WebDriver on loopback, opens it:
// every chart must have drawn marks on screen, and the page's totals must be what
// `ridgeline-tool analytics summary` counts.
#include <gtest/gtest.h>

#include <curl/curl.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

// The image reader's body is the engine's (its textures load through it).
#include <stb/stb_image.h>

#include "tests/support/RunProgram.h"
#include "tests/support/TempDir.h"

extern char** environ;

namespace {

using nlohmann::json;
namespace fs = std::filesystem;

// A browser found on PATH or named by RIDGELINE_CHROMIUM, and its driver beside it.
fs::path Find(const char* env, const char* name) {
    if (const char* set = std::getenv(env); set && *set) return set;
    std::stringstream path(std::getenv("PATH") ? std::getenv("PATH") : "");
    for (std::string dir; std::getline(path, dir, ':');) {
        const fs::path candidate = fs::path(dir) / name;
        if (::access(candidate.c_str(), X_OK) == 0) return candidate;
    }
    return {};
}

int FreeLoopbackPort() {
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    int port = 0;
    if (::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
        ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &len) == 0)
        port = ntohs(a.sin_port);
    ::close(s);
    return port;
}

std::string Base64Decode(const std::string& in) {
    static const std::string kAlphabet =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    int bits = 0, value = 0;
    for (char c : in) {
        const std::size_t v = kAlphabet.find(c);
        if (v == std::string::npos) continue;  // padding and line breaks
        value = (value << 6) | static_cast<int>(v);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out += static_cast<char>((value >> bits) & 0xff);
        }
    }
    return out;
}

// A WebDriver session with one headless browser, on a loopback port of its own.
class Browser {
public:
    Browser(const fs::path& driver, const fs::path& chromium, const fs::path& profile) {
        port_ = FreeLoopbackPort();
        std::vector<std::string> args{driver.string(), "--port=" + std::to_string(port_),
                                      "--allowed-ips=127.0.0.1", "--silent"};
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        if (posix_spawn(&driverPid_, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return;
        for (int i = 0; i < 100 && !Call("GET", "/status", nullptr).contains("value"); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        // The flags keep the browser off the network; without a sandbox only as root,
        // where the browser refuses to start with one.
        json flags = {"--headless",
                      "--disable-gpu",
                      "--disable-quic",
                      "--no-first-run",
                      "--disable-background-networking",
                      "--disable-component-update",
                      "--disable-sync",
                      "--hide-scrollbars",
                      "--user-data-dir=" + profile.string()};
        if (::geteuid() == 0) flags.push_back("--no-sandbox");
        const json caps = {
            {"capabilities",
             {{"alwaysMatch",
               {{"browserName", "chrome"},
                {"goog:chromeOptions", {{"binary", chromium.string()}, {"args", flags}}}}}}}};
        const json made = Call("POST", "/session", &caps);
        if (made.contains("value") && made["value"].contains("sessionId"))
            session_ = made["value"]["sessionId"].get<std::string>();
        else
            error_ = made.dump();
    }
    ~Browser() {
        if (!session_.empty()) Call("DELETE", "/session/" + session_, nullptr);
        if (driverPid_ > 0) {
            ::kill(driverPid_, SIGTERM);
            ::waitpid(driverPid_, nullptr, 0);
        }
    }
    bool ready() const { return !session_.empty(); }
    const std::string& error() const { return error_; }

    json Do(const char* method, const std::string& path, const json& body = nullptr) {
        const json reply =
            Call(method, "/session/" + session_ + path, body.is_null() ? nullptr : &body);
        return reply.contains("value") ? reply["value"] : json();
    }
    std::vector<std::string> Elements(const std::string& css) {
        std::vector<std::string> ids;
        for (const auto& e : Do("POST", "/elements", {{"using", "css selector"}, {"value", css}}))
            for (const auto& [key, id] : e.items()) ids.push_back(id.get<std::string>());
        return ids;
    }

private:
    static size_t Collect(char* data, size_t size, size_t n, void* out) {
        static_cast<std::string*>(out)->append(data, size * n);
        return size * n;
    }
    json Call(const char* method, const std::string& path, const json* body) {
        CURL* curl = curl_easy_init();
        std::string reply;
        const std::string url = "http://127.0.0.1:" + std::to_string(port_) + path;
        const std::string text = body ? body->dump() : std::string();
        curl_slist* headers = curl_slist_append(nullptr, "Content-Type: application/json");
        curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
        curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, method);
        curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
        if (body) curl_easy_setopt(curl, CURLOPT_POSTFIELDS, text.c_str());
        curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &Browser::Collect);
        curl_easy_setopt(curl, CURLOPT_WRITEDATA, &reply);
        curl_easy_setopt(curl, CURLOPT_TIMEOUT, 60L);
        curl_easy_perform(curl);
        curl_slist_free_all(headers);
        curl_easy_cleanup(curl);
        return json::parse(reply, nullptr, false);
    }

    int port_ = 0;
    pid_t driverPid_ = -1;
    std::string session_, error_;
};

// Pixels of a chart's plot that are neither paper nor grid nor text: the marks' colours.
// The legend's swatches along the bottom are coloured too, so that band is left out.
int ColouredPixels(const std::string& png) {
    constexpr int kLegendBand = 44;
    int w = 0, h = 0, n = 0;
    unsigned char* px = stbi_load_from_memory(reinterpret_cast<const unsigned char*>(png.data()),
                                              static_cast<int>(png.size()), &w, &h, &n, 3);
    if (!px) return -1;
    int coloured = 0;
    for (int i = 0; i < w * std::max(h - kLegendBand, 0); ++i) {
        const int r = px[3 * i], g = px[3 * i + 1], b = px[3 * i + 2];
        if (std::max({r, g, b}) - std::min({r, g, b}) > 80) ++coloured;
    }
    stbi_image_free(px);
    return coloured;
}

// "a  b   c" -> "a b c": the summary pads its columns, the page's cells do not.
std::string Squeezed(const std::string& line) {
    std::stringstream in(line);
    std::string word, out;
    while (in >> word) out += (out.empty() ? "" : " ") + word;
    return out;
}

TEST(ReportPageBrowser, EveryChartDrawsAndTheTotalsAreTheSummarys) {
    const fs::path chromium = Find("RIDGELINE_CHROMIUM", "chromium");
    const fs::path driver = Find("RIDGELINE_CHROMEDRIVER", "chromedriver");
    if (chromium.empty() || driver.empty()) {
        // CI installs both (scripts/setup-deps); there a missing browser is a failure.
        if (std::getenv("CI")) FAIL() << "chromium and chromedriver are not on PATH";
        GTEST_SKIP() << "chromium or chromedriver not found (scripts/setup-deps installs them)";
    }
    testsupport::TempDir dir{"report"};
    const fs::path data = dir / "data";
    fs::create_directories(data);
    std::ofstream(dir / "config.json") << R"({"ads": {"pingHost": "127.0.0.1"}})";
    // A real run: the marksman plays the first half minute of level 0, with its ads.
    const auto game = testsupport::RunProgram(
        testsupport::BuiltProgram("ridgeline"),
        {"--headless", "--level", "0", "--autoplay", "--seconds", "40", "--seed", "7", "--data-dir",
         data.string(), "--config", (dir / "config.json").string()},
        dir);
    ASSERT_EQ(game.status, 0) << game.err;

    // A balance table of two rows, so the balance charts draw too.
    std::ofstream(dir / "balance.json") << R"({"version":1,"failedRuns":0,"rows":[
        {"level":0,"rifle":0,"skill":"expert","games":1,"completionRate":1,"attackFailRate":0,
         "timeToCompleteSeconds":{"n":1,"mean":560,"sd":0,"min":560,"max":560},
         "hitsPerKill":{"n":1,"mean":3.1,"sd":0,"min":3.1,"max":3.1}},
        {"level":1,"rifle":0,"skill":"expert","games":1,"completionRate":0.5,"attackFailRate":0.5,
         "timeToCompleteSeconds":{"n":1,"mean":610,"sd":0,"min":610,"max":610}}],
        "animals":[{"kind":"Lion","rifle":0,"skill":"expert","hits":12,"kills":4,"hitsPerKill":3}]})";
    const fs::path tool = testsupport::BuiltProgram("ridgeline-tool");
    const fs::path page = dir / "report.html";
    auto made =
        testsupport::RunProgram(tool,
                                {"report", "--data-dir", data.string(), "--out", page.string(),
                                 "--balance", (dir / "balance.json").string()},
                                dir);
    ASSERT_EQ(made.status, 0) << made.err;
    const auto summary =
        testsupport::RunProgram(tool, {"analytics", "summary", "--data-dir", data.string()}, dir);
    ASSERT_EQ(summary.status, 0) << summary.err;

    Browser browser(driver, chromium, dir / "profile");
    ASSERT_TRUE(browser.ready()) << "no WebDriver session: " << browser.error();
    // Tall enough for the whole page: an element's screenshot is cut at the window's edge.
    browser.Do("POST", "/window/rect", {{"width", 1400}, {"height", 4000}});
    browser.Do("POST", "/url", {{"url", "file://" + fs::absolute(page).string()}});

    // Funnel, two ad charts, kills per animal, three balance charts.
    const std::vector<std::string> charts = browser.Elements("svg.chart");
    ASSERT_EQ(charts.size(), 7u);
    for (std::size_t i = 0; i < charts.size(); ++i) {
        const std::string png = Base64Decode(
            browser.Do("GET", "/element/" + charts[i] + "/screenshot").get<std::string>());
        EXPECT_GT(ColouredPixels(png), 150) << "chart " << i << " drew no marks";
    }

    // Every service's count and every revenue line of the summary is on the page.
    std::vector<std::string> pageRows;
    for (const char* table : {"#totals-events tbody tr", "#totals-revenue tbody tr"})
        for (const std::string& row : browser.Elements(table))
            pageRows.push_back(
                Squeezed(browser.Do("GET", "/element/" + row + "/text").get<std::string>()));
    int compared = 0;
    std::stringstream lines(summary.out);
    for (std::string line; std::getline(lines, line);) {
        std::string service;
        long events = 0;
        char name[32];
        if (std::sscanf(line.c_str(), "%31[a-z]: %ld events", name, &events) == 2) {
            service = name;
            const std::string want = service + " " + std::to_string(events) + " 0";
            EXPECT_NE(std::find(pageRows.begin(), pageRows.end(), want), pageRows.end())
                << want << " is not on the page";
            ++compared;
        } else if (line.rfind("    ", 0) == 0) {  // "    banner   Admob_Native   0.002600 USD"
            const std::string want = Squeezed(line);
            EXPECT_NE(std::find(pageRows.begin(), pageRows.end(), want), pageRows.end())
                << want << " is not on the page";
            ++compared;
        }
    }
    EXPECT_GE(compared, 4) << summary.out;  // three services and at least one revenue line
}

}  // namespace
