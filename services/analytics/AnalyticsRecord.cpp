/*
 * Turns one event record into a single JSON object and produces the UTC timestamp it carries.
 * AppendJsonLine writes the fixed fields first, then walks the parameters in order and hands each
 * value to AppendValue, which picks the JSON form from the type the variant holds. Both append to
 * the caller's string and leave what it already holds.
 */
#include "services/analytics/AnalyticsRecord.h"

#include <charconv>
#include <chrono>
#include <cmath>
#include <ctime>

#include "engine/serialization/JsonString.h"

namespace services {
namespace {

void AppendValue(std::string& out, const AnalyticsParameter::Value& value) {
    // Large enough for the longest results: 20 characters for a signed 64-bit number, 24 for a
    // shortest-form double.
    char digits[32];
    if (const auto* text = std::get_if<std::string>(&value)) {
        engine::JsonString::Append(out, *text);
    } else if (const auto* whole = std::get_if<std::int64_t>(&value)) {
        const auto end = std::to_chars(digits, digits + sizeof digits, *whole).ptr;
        out.append(digits, end);
    } else if (const auto* real = std::get_if<double>(&value); real && std::isfinite(*real)) {
        // Shortest text that reads back as the same double.
        const auto end = std::to_chars(digits, digits + sizeof digits, *real).ptr;
        out.append(digits, end);
    } else {
        // Reached by an unset value and by a NaN or infinite double, which fails the isfinite test
        // above.
        out += "null";
    }
}

}  // namespace

// Returns the first match when names repeat; the pointer is valid only until the parameters vector
// changes.
const AnalyticsParameter* AnalyticsRecord::Find(std::string_view parameter) const {
    for (const AnalyticsParameter& p : parameters)
        if (p.name == parameter) return &p;
    return nullptr;
}

void AnalyticsRecord::AppendJsonLine(std::string& out) const {
    out += "{\"time\":";
    engine::JsonString::Append(out, time);
    out += ",\"service\":";
    engine::JsonString::Append(out, service);
    out += ",\"kind\":";
    engine::JsonString::Append(out, kind);
    out += ",\"name\":";
    engine::JsonString::Append(out, name);
    out += ",\"parameters\":[";
    for (std::size_t i = 0; i < parameters.size(); ++i) {
        if (i > 0) out.push_back(',');
        out += "{\"name\":";
        engine::JsonString::Append(out, parameters[i].name);
        out += ",\"value\":";
        AppendValue(out, parameters[i].value);
        out.push_back('}');
    }
    out += "]}";
}

std::string AnalyticsRecord::Now() {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t seconds = system_clock::to_time_t(now);
    // The part below one second: 1700000000007 ms gives 7, which the three digit pushes below
    // write as "007".
    const auto millis = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    // Calendar arithmetic once a second, not once an event.
    thread_local std::time_t cachedSecond = -1;
    // One cache per thread, so the text needs no lock.
    thread_local char cachedText[32] = {};
    if (seconds != cachedSecond) {
        std::tm utc{};
        gmtime_r(&seconds, &utc);
        std::strftime(cachedText, sizeof cachedText, "%Y-%m-%dT%H:%M:%S", &utc);
        cachedSecond = seconds;
    }
    std::string text;
    // 19 characters of date and time, a dot, three digits and the Z make 24.
    text.reserve(24);
    text += cachedText;
    text.push_back('.');
    text.push_back(static_cast<char>('0' + millis / 100));
    text.push_back(static_cast<char>('0' + millis / 10 % 10));
    text.push_back(static_cast<char>('0' + millis % 10));
    text.push_back('Z');
    return text;
}

}  // namespace services
