// A fresh engine per test with its own data folder, and helpers for progress files.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/serialization/BinaryObjectStream.h"
#include "tests/support/TempDir.h"

namespace coretest {

inline std::vector<std::uint8_t> ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteBytes(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

// A progress file written by hand, independent of the code under test.
inline void WriteProgress(const std::filesystem::path& path, std::string_view json) {
    WriteBytes(path, engine::BinaryObjectStream::WriteString(json));
}

inline std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

class CoreTest : public ::testing::Test {
protected:
    CoreTest() {
        eng.platform().SetDataFolder(dir);
        // A desktop that the ad SDK accepts, whatever machine runs the tests.
        eng.platform().SetOperatingSystem("Linux 6.1.0 x86_64");
        eng.platform().SetSystemMemorySizeMB(8192);
        // The ad timer's connectivity check echoes to this host: tests never reach
        // beyond the machine.
        eng.config().Set("ads.pingHost", "127.0.0.1");
    }
    void PlayInvalidSdkDevice() {
        eng.platform().SetOperatingSystem("Android OS 8.1.0 / API-27 (OPM1.171019.011)");
        eng.platform().SetSystemMemorySizeMB(1000);
    }

    engine::Scene& scene() { return eng.scenes().activeScene(); }
    void Frames(int n = 1) {
        for (int i = 0; i < n; ++i) eng.Frame(1.0 / 60.0);
    }
    // Steps frames until `done` holds, for at most two seconds of wall time: work that
    // finishes on another thread (a service's worker) is not decided by frames alone.
    bool FramesUntil(const std::function<bool()>& done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            Frames(1);
        }
        return true;
    }

    // Declared before the engine, so the engine shuts down before its folder goes.
    testsupport::TempDir tempDir_{"core"};
    const std::filesystem::path& dir = tempDir_.path();
    engine::Engine eng;
};

}  // namespace coretest
