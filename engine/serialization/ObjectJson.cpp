#include "engine/serialization/ObjectJson.h"

#include "engine/serialization/JsonDepth.h"

#include <charconv>
#include <cmath>
#include <string>

namespace engine::detail {

void AppendJsonString(std::string& out, std::string_view text) {
    // nlohmann's escaping, with invalid UTF-8 replaced instead of throwing,
    // so whatever a string field holds the text stays loadable.
    out += nlohmann::json(std::string(text))
               .dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

namespace {

template <class N>
void AppendChars(std::string& out, N value) {
    char buffer[64];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, ec == std::errc() ? end : buffer);
}

// The values the shortest form gets wrong: JSON has no NaN or infinity, and "-0"
// would read back as the integer 0. True when `value` was one of them.
bool AppendSpecial(std::string& out, double value) {
    if (!std::isfinite(value)) {
        out += "null";
        return true;
    }
    if (value == 0 && std::signbit(value)) {
        out += "-0.0";
        return true;
    }
    return false;
}

}  // namespace

void AppendSigned(std::string& out, long long value) {
    AppendChars(out, value);
}
void AppendUnsigned(std::string& out, unsigned long long value) {
    AppendChars(out, value);
}

void AppendFloat(std::string& out, float value) {
    if (AppendSpecial(out, value)) return;
    // to_chars without a format is the shortest text that reads back as the
    // same float; printing the widened double would give 0.10000000149011612.
    // But a reader parses to double and then narrows, and that double
    // rounding misses for a very few floats (7.038531e-26): those are written
    // as their widened double instead, which always comes back exactly.
    char buffer[64];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    double reread = 0.0;
    if (ec == std::errc() && std::from_chars(buffer, end, reread).ec == std::errc() &&
        static_cast<float>(reread) == value) {
        out.append(buffer, end);
        return;
    }
    AppendChars(out, static_cast<double>(value));
}

void AppendDouble(std::string& out, double value) {
    if (AppendSpecial(out, value)) return;
    AppendChars(out, value);
}

Result<nlohmann::json> ParseJson(std::string_view text) {
    if (auto depth = JsonDepth::Check(text, /*comments=*/false); !depth)
        return Error("ObjectJson: refused: " + depth.error());
    try {
        return nlohmann::json::parse(text.begin(), text.end());
    } catch (const nlohmann::json::exception& e) {
        return Error("ObjectJson: malformed JSON: " + JsonErrorText(e));
    }
}

std::string JsonPath::Text() const {
    std::string text = parent ? parent->Text() : std::string();
    if (name) {
        if (!text.empty()) text += '.';
        text += name;
    } else {
        text += '[' + std::to_string(index) + ']';
    }
    return text;
}

bool TypeError(const nlohmann::json& json, const JsonPath& path, const char* expected,
               std::string& error) {
    error = "ObjectJson: field '" + path.Text() + "' must be " + expected + ", found " +
            JsonTypeName(json);
    return false;
}

bool RangeError(const nlohmann::json& json, const JsonPath& path, std::string& error) {
    error = "ObjectJson: field '" + path.Text() + "' value " + json.dump() +
            " is out of range for its integer type";
    return false;
}

}  // namespace engine::detail
