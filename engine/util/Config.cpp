/*
 * Answers typed settings lookups by dotted path from one merged JSON tree. That tree holds the
 * built-ins with defaults files folded in, then the loaded file or text, then values set at run
 * time, which the next successful load drops. File text must fit a size limit, and all text must
 * pass a depth check, parse, and yield an object before it is merged. The layers are also kept
 * apart, so a warning can name where a value came from. Each change to the merged tree raises the
 * revision and lets warnings be given again.
 */
#include "engine/util/Config.h"

#include "engine/serialization/AtomicFile.h"
#include "engine/serialization/JsonDepth.h"
#include "engine/serialization/JsonErrors.h"
#include "engine/util/Log.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

namespace engine {

namespace {

// Settings files are tiny; a huge one is a mistake, not something to parse.
constexpr std::size_t kMaxConfigBytes = 16 * 1024 * 1024;

}  // namespace

Config::Config() : builtIns_(nlohmann::json::object()), values_(builtIns_) {}

// The type is tested before the move, and values_ can copy builtIns_ because the header declares
// builtIns_ first; swapping those members would copy an unconstructed value.
Config::Config(nlohmann::json builtIns)
    : builtIns_(builtIns.is_object() ? std::move(builtIns) : nlohmann::json::object()),
      values_(builtIns_) {}

void Config::Overlay(nlohmann::json& base, const nlohmann::json& overlay) {
    if (!base.is_object() || !overlay.is_object()) {
        base = overlay;
        return;
    }
    // Indexing a missing key creates a null, which is not an object, so the recursive call fills
    // it with the whole overlay value. Laying {"audio":{"volume":0.5}} over
    // {"audio":{"volume":1,"mute":false}} changes volume and keeps mute. A null in the overlay
    // replaces the value rather than removing the key.
    for (auto it = overlay.begin(); it != overlay.end(); ++it) Overlay(base[it.key()], it.value());
}

// The reset comes before the read, so a failed load still drops the earlier file and run-time
// values, leaves the built-ins in force and raises the revision.
bool Config::LoadFile(const std::filesystem::path& path) {
    values_ = builtIns_;
    fileValues_ = nlohmann::json();
    setPaths_.clear();
    ++revision_;
    warned_.clear();
    source_ = path.string();
    auto parsed = ReadFile(path);
    if (!parsed) return false;
    Overlay(values_, *parsed);
    // Moved only after the merge, which still reads from it.
    fileValues_ = std::move(*parsed);
    return true;
}

// Reads first and changes state only on success, so a failed call leaves even the run-time values
// in place.
bool Config::LoadDefaultsFile(const std::filesystem::path& path) {
    auto parsed = ReadFile(path);
    if (!parsed) return false;
    Overlay(builtIns_, *parsed);
    values_ = builtIns_;
    // The loaded file is laid on again because it ranks above defaults, whichever of the two was
    // loaded first.
    if (fileValues_.is_object()) Overlay(values_, fileValues_);
    setPaths_.clear();
    ++revision_;
    warned_.clear();
    defaults_.push_back({path.string(), std::move(*parsed)});
    return true;
}

std::optional<nlohmann::json> Config::ReadFile(const std::filesystem::path& path) const {
    const std::string shown = path.string();
    std::error_code ec;
    // Only a definite absence counts as not found. If the check itself fails, the read below goes
    // ahead and reports the error.
    if (!std::filesystem::exists(path, ec) && !ec) {
        // Given by name, so its absence is worth more than an info line: a typo in
        // --config would otherwise run the game on settings nobody chose.
        Log::Warn("config '{}' not found; using built-in values", shown);
        return std::nullopt;
    }
    auto text = AtomicFile::ReadText(path, kMaxConfigBytes);
    if (!text) {
        Log::Error("config {}; using built-in values", text.error());
        return std::nullopt;
    }
    return Parse(text.value(), shown);
}

bool Config::LoadText(std::string_view text, std::string_view source) {
    values_ = builtIns_;
    fileValues_ = nlohmann::json();
    setPaths_.clear();
    ++revision_;
    warned_.clear();
    source_ = std::string(source);
    auto parsed = Parse(text, source_);
    if (!parsed) return false;
    Overlay(values_, *parsed);
    fileValues_ = std::move(*parsed);
    return true;
}

std::optional<nlohmann::json> Config::Parse(std::string_view text, const std::string& source) {
    // Overlay and every copy of the values recurse; refuse what could run the stack out.
    if (auto depth = JsonDepth::Check(text, /*comments=*/true); !depth) {
        Log::Error("config '{}' is refused: {}; using built-in values", source, depth.error());
        return std::nullopt;
    }
    nlohmann::json parsed;
    try {
        parsed = nlohmann::json::parse(text.begin(), text.end(), nullptr, true,
                                       /*ignore_comments=*/true);
    } catch (const nlohmann::json::exception& e) {
        Log::Error("config '{}' is malformed: {}; using built-in values", source, JsonErrorText(e));
        return std::nullopt;
    }
    // A bare number or array is valid JSON, but Overlay would let it replace the entire settings
    // tree.
    if (!parsed.is_object()) {
        Log::Error("config '{}' is malformed: the top level is {}, not an object; using "
                   "built-in values",
                   source, JsonTypeName(parsed));
        return std::nullopt;
    }
    return parsed;
}

// Checks the layers from highest precedence to lowest. For an object merged from several layers it
// names the topmost one that contains the path.
std::string Config::SourceOf(std::string_view path) const {
    for (const std::string& set : setPaths_) {
        const std::string_view prefix(set);
        // A set path also covers everything beneath it, but only at a dot: setting "audio" covers
        // "audio.volume" and not "audiotrack".
        if (path.substr(0, prefix.size()) == prefix &&
            (path.size() == prefix.size() || path[prefix.size()] == '.'))
            return "set at run time";
    }
    if (FindIn(fileValues_, path)) return source_;
    // Newest first, since later defaults files override earlier ones.
    for (auto it = defaults_.rbegin(); it != defaults_.rend(); ++it)
        if (FindIn(it->values, path)) return it->source;
    return "built-in values";
}

const nlohmann::json* Config::Find(std::string_view path) const {
    return FindIn(values_, path);
}

const nlohmann::json* Config::FindIn(const nlohmann::json& root, std::string_view path) {
    const nlohmann::json* node = &root;
    while (true) {
        const auto dot = path.find('.');
        const std::string_view key = path.substr(0, dot);
        if (node->is_object()) {
            const auto it = node->find(key);
            if (it == node->end()) return nullptr;
            node = &*it;
        } else if (node->is_array()) {
            std::size_t index = 0;
            const auto [end, ec] = std::from_chars(key.data(), key.data() + key.size(), index);
            // The whole segment must be a decimal index inside the array, so "1x", "-1" and an
            // empty segment lead nowhere.
            if (ec != std::errc() || end != key.data() + key.size() || index >= node->size())
                return nullptr;
            node = &(*node)[index];
        } else {
            return nullptr;
        }
        if (dot == std::string_view::npos) return node;
        path.remove_prefix(dot + 1);
    }
}

void Config::WarnOnce(std::string_view path, const nlohmann::json& value,
                      std::string_view expected) const {
    if (warned_.find(path) != warned_.end()) return;
    warned_.emplace(path);
    Log::Warn("config '{}': '{}' is {}, expected {}; using the default", SourceOf(path), path,
              JsonTypeName(value), expected);
}

bool Config::GetBool(std::string_view path, bool fallback) const {
    const nlohmann::json* value = Find(path);
    if (!value) return fallback;
    if (!value->is_boolean()) {
        WarnOnce(path, *value, "a boolean");
        return fallback;
    }
    return value->get<bool>();
}

template <class Int>
Int Config::GetInteger(std::string_view path, Int fallback) const {
    const nlohmann::json* value = Find(path);
    if (!value) return fallback;
    // Unsigned must be tested first, because is_number_integer is also true for unsigned values.
    // For int, 3000000000 exceeds 2147483647, so it drops through to the warning and the fallback.
    if (value->is_number_unsigned()) {
        const auto v = value->get<std::uint64_t>();
        if (v <= static_cast<std::uint64_t>(std::numeric_limits<Int>::max()))
            return static_cast<Int>(v);
    } else if (value->is_number_integer()) {
        const auto v = value->get<std::int64_t>();
        if (v >= static_cast<std::int64_t>(std::numeric_limits<Int>::min()) &&
            v <= static_cast<std::int64_t>(std::numeric_limits<Int>::max()))
            return static_cast<Int>(v);
    } else if (value->is_number_float()) {
        // 30.0 in a file means 30; 2.5 does not.
        const double v = value->get<double>();
        // The upper bound is the negated minimum, a power of two that double holds exactly; the
        // int64 maximum would round up to 2^63 and admit a value that overflows the cast. NaN
        // fails the trunc comparison and infinities fail the range.
        if (std::trunc(v) == v && v >= static_cast<double>(std::numeric_limits<Int>::min()) &&
            v < -static_cast<double>(std::numeric_limits<Int>::min()))
            return static_cast<Int>(v);
    }
    WarnOnce(path, *value, "a whole number within range");
    return fallback;
}

int Config::GetInt(std::string_view path, int fallback) const {
    return GetInteger<int>(path, fallback);
}

std::int64_t Config::GetInt64(std::string_view path, std::int64_t fallback) const {
    return GetInteger<std::int64_t>(path, fallback);
}

double Config::GetDouble(std::string_view path, double fallback) const {
    const nlohmann::json* value = Find(path);
    if (!value) return fallback;
    // Integers count as numbers too, so 1 and 1.0 read the same.
    if (!value->is_number()) {
        WarnOnce(path, *value, "a number");
        return fallback;
    }
    return value->get<double>();
}

float Config::GetFloat(std::string_view path, float fallback) const {
    const nlohmann::json* value = Find(path);
    if (!value) return fallback;
    if (!value->is_number()) {
        WarnOnce(path, *value, "a number");
        return fallback;
    }
    return static_cast<float>(value->get<double>());
}

std::string Config::GetString(std::string_view path, std::string_view fallback) const {
    const nlohmann::json* value = Find(path);
    if (!value) return std::string(fallback);
    if (!value->is_string()) {
        WarnOnce(path, *value, "a string");
        return std::string(fallback);
    }
    return value->get<std::string>();
}

void Config::Set(std::string_view path, nlohmann::json value) {
    // Copied up front because the loop consumes path segment by segment.
    const std::string whole(path);
    nlohmann::json* node = &values_;
    while (true) {
        const auto dot = path.find('.');
        const std::string key(path.substr(0, dot));
        // Anything in the way that is not an object, arrays included, is replaced by an empty
        // object, so unlike in lookups a numeric segment becomes a key here.
        if (!node->is_object()) *node = nlohmann::json::object();
        node = &(*node)[key];
        if (dot == std::string_view::npos) break;
        path.remove_prefix(dot + 1);
    }
    *node = std::move(value);
    setPaths_.emplace(whole);
    warned_.clear();
    ++revision_;
}

}  // namespace engine
