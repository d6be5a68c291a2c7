// Settings from a JSON file laid over built-in values. The built-ins come
// from the caller (so a game always has complete settings even with no file),
// the file only needs the values it changes. A file that cannot be read or is
// not valid JSON costs exactly one log line and the built-ins are used; the
// game starts either way. Getters take dotted paths ("audio.volume") and a
// default, and never throw.
#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Config {
public:
    Config();
    // A non-object is taken as no built-ins.
    explicit Config(nlohmann::json builtIns);

    // Values become built-ins overlaid with the file's values (objects are
    // merged key by key, anything else replaces). Comments are allowed.
    // A missing file gives one warning line; an unreadable or malformed file one
    // error line naming the file and the fault. Returns whether the file was
    // used. Each call starts again from the built-ins.
    bool LoadFile(const std::filesystem::path& path);
    // Lays a file of defaults over the built-ins (shipped settings below the user's
    // file): it stays under every later LoadFile. Values set with Set are dropped.
    // Errors as for LoadFile.
    bool LoadDefaultsFile(const std::filesystem::path& path);
    // Same, from text; `source` names it in the log line.
    bool LoadText(std::string_view text, std::string_view source);

    bool Has(std::string_view path) const { return Find(path) != nullptr; }
    // Null when the path leads nowhere. A numeric segment indexes an array.
    const nlohmann::json* Find(std::string_view path) const;

    // A value of the wrong type (or out of range) gives the default, with one
    // warning per path.
    bool GetBool(std::string_view path, bool fallback) const;
    int GetInt(std::string_view path, int fallback) const;
    std::int64_t GetInt64(std::string_view path, std::int64_t fallback) const;
    float GetFloat(std::string_view path, float fallback) const;
    double GetDouble(std::string_view path, double fallback) const;
    std::string GetString(std::string_view path, std::string_view fallback) const;

    // Sets a value (creating objects along the path), e.g. from the command
    // line. A later LoadFile starts again from the built-ins.
    void Set(std::string_view path, nlohmann::json value);

    // Goes up whenever the values change (Set, a load), so a reader can apply a
    // setting only when it may have changed instead of looking it up every frame.
    std::uint64_t revision() const { return revision_; }

    const nlohmann::json& Values() const { return values_; }
    const nlohmann::json& BuiltIns() const { return builtIns_; }
    // The file or source last loaded, for messages.
    const std::string& Source() const { return source_; }
    // Where the value at `path` came from, for messages about it: "set at run time",
    // the loaded file, a defaults file, or "built-in values".
    std::string SourceOf(std::string_view path) const;

    // Objects of `overlay` merge into those of `base`; other values replace.
    static void Overlay(nlohmann::json& base, const nlohmann::json& overlay);

private:
    struct Layer {
        std::string source;
        nlohmann::json values;
    };
    std::optional<nlohmann::json> ReadFile(const std::filesystem::path& path) const;
    static std::optional<nlohmann::json> Parse(std::string_view text, const std::string& source);
    static const nlohmann::json* FindIn(const nlohmann::json& root, std::string_view path);
    void WarnOnce(std::string_view path, const nlohmann::json& value,
                  std::string_view expected) const;
    template <class Int>
    Int GetInteger(std::string_view path, Int fallback) const;

    nlohmann::json builtIns_;
    nlohmann::json values_;
    std::string source_ = "built-in values";
    nlohmann::json fileValues_;    // what the loaded file itself said
    std::vector<Layer> defaults_;  // defaults files, in the order laid
    std::set<std::string, std::less<>> setPaths_;
    mutable std::set<std::string, std::less<>> warned_;
    std::uint64_t revision_ = 0;
};

}  // namespace engine
