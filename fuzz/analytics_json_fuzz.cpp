// Fuzzes the nested JSON text the analytics facade builds from game values: whatever
// bytes the values hold, the text must read back as JSON of the promised shape, with
// each value intact when it was valid UTF-8.
#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "game/analytics/AnalyticsManager.h"

namespace {

bool IsUtf8(std::string_view text) {
    try {
        (void)nlohmann::json(std::string(text)).dump();  // the strict dump refuses bad UTF-8
        return true;
    } catch (const nlohmann::json::type_error&) {
        return false;
    }
}

void Expect(bool ok) {
    if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Values are separated by NUL bytes; a few are enough to cover the nesting.
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    std::vector<std::string_view> values;
    for (std::size_t start = 0; values.size() < 6;) {
        const std::size_t end = input.find('\0', start);
        values.push_back(input.substr(start, end == input.npos ? input.npos : end - start));
        if (end == input.npos) break;
        start = end + 1;
    }
    const std::string text = AnalyticsManager::GetJsonFromParams(values);
    const auto parsed = nlohmann::json::parse(text, nullptr, false);
    Expect(!parsed.is_discarded());

    // Every value but the last is the only key of its level; the last is a string.
    const nlohmann::json* level = &parsed;
    for (std::size_t i = 0; i + 1 < values.size(); ++i) {
        Expect(level->is_object() && level->size() == 1);
        if (IsUtf8(values[i])) Expect(level->begin().key() == values[i]);
        level = &level->begin().value();
    }
    Expect(level->is_string());
    if (IsUtf8(values.back())) Expect(level->get_ref<const std::string&>() == values.back());
    return 0;
}
