// Feeds arbitrary bytes to the progress-file reader and, when they hold a
// string, that string to the object JSON overwrite of a record shaped like the
// game's progress. Neither may crash, hang or leak, whatever the bytes.

#include "engine/serialization/BinaryObjectStream.h"
#include "engine/serialization/ObjectJson.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>
#include <vector>

namespace {

struct Nested {
    std::string id = "High";
    double weight = 1.0;
    template <class V>
    void Fields(V& v) {
        v("id", id);
        v("weight", weight);
    }
};

struct Progress {
    std::vector<bool> Levels{true, false, false};
    bool RemoveAds = false;
    std::int32_t MaxPigs = 2;
    float volume = 1.0f;
    std::vector<Nested> tiers;
    template <class V>
    void Fields(V& v) {
        v("Levels", Levels);
        v("RemoveAds", RemoveAds);
        v("MaxPigs", MaxPigs);
        v("volume", volume);
        v("tiers", tiers);
    }
};

void Check(const std::string& text) {
    Progress progress;
    const std::string before = engine::ObjectJson::Write(progress);
    auto result = engine::ObjectJson::Overwrite(progress, text);
    if (!result && engine::ObjectJson::Write(progress) != before) std::abort();  // all or nothing
    if (result) {
        // What we write must read back to itself.
        const std::string written = engine::ObjectJson::Write(progress);
        Progress again;
        if (!engine::ObjectJson::Overwrite(again, written)) std::abort();
        if (engine::ObjectJson::Write(again) != written) std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    auto text = engine::BinaryObjectStream::ReadString(bytes);
    if (text) {
        // A stream that reads must be exactly what the writer makes of its text.
        if (engine::BinaryObjectStream::WriteString(text.value()) !=
            std::vector<std::uint8_t>(bytes.begin(), bytes.end()))
            std::abort();
        Check(text.value());
    } else if (text.error().empty()) {
        std::abort();
    }
    // The raw bytes as JSON too, so the fuzzer need not find the header first.
    Check(std::string(reinterpret_cast<const char*>(data), size));
    return 0;
}
