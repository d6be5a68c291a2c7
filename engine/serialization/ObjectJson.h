// Object JSON of a type's public fields, the text inside a progress file.
// A type lists its fields, in declaration order, with a member template:
//
//     template <class V> void Fields(V& v) {
//         v("Levels", Levels); v("RemoveAds", RemoveAds); v("MaxPigs", MaxPigs);
//     }
//
// Field types: bool, integers (int32, int64, ...), float, double, std::string,
// std::vector of any of these (vectors of vectors too), and nested types that
// have Fields.
//
// Write gives the text without whitespace, keys in declaration order.
// Floats are written in their shortest round-trip form; a NaN or infinity is
// written as null (JSON has nothing better), and null read into a float or
// double gives NaN.
//
// Overwrite fills an existing object in place:
//   - a field named in the text takes the stored value;
//   - a field not named keeps its value (also inside nested objects);
//   - keys that name no field are ignored;
//   - an array replaces the vector whole: after the load the vector has the
//     stored length; its elements start from default values (for nested
//     types, fields an element does not name are the type's defaults).
// It is all or nothing: the whole text is checked against the fields first
// and nothing is written unless every named field has a value of the right
// type (bool for bool, an integer within range for integers, any number for
// floats, a string, an array, an object). So a failed Overwrite leaves the
// object exactly as it was.
#pragma once

#include "engine/base/Result.h"
#include "engine/serialization/JsonErrors.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace engine {

namespace detail {

struct FieldProbe {
    template <class F>
    void operator()(const char*, F&) {}
};

}  // namespace detail

template <class T>
concept ObjectFields = requires(T& object, detail::FieldProbe& probe) {
    object.Fields(probe);
};

namespace detail {

template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};

template <class T>
inline constexpr bool kAlwaysFalse = false;

void AppendJsonString(std::string& out, std::string_view text);
void AppendSigned(std::string& out, long long value);
void AppendUnsigned(std::string& out, unsigned long long value);
void AppendFloat(std::string& out, float value);
void AppendDouble(std::string& out, double value);
Result<nlohmann::json> ParseJson(std::string_view text);

// Where a value sits, for error messages; built on the stack, turned into
// text only when something is wrong.
struct JsonPath {
    const JsonPath* parent;
    const char* name;  // null for an array element
    std::size_t index;
    std::string Text() const;
};

template <class F>
void WriteValue(std::string& out, const F& value);

class JsonWriter {
public:
    explicit JsonWriter(std::string& out) : out_(out) {}
    template <class F>
    void operator()(const char* name, F& field) {
        if (!first_) out_ += ',';
        first_ = false;
        AppendJsonString(out_, name);
        out_ += ':';
        WriteValue(out_, static_cast<const F&>(field));
    }

private:
    std::string& out_;
    bool first_ = true;
};

template <class F>
void WriteValue(std::string& out, const F& value) {
    if constexpr (std::is_same_v<F, bool>) {
        out += value ? "true" : "false";
    } else if constexpr (std::is_integral_v<F> && std::is_signed_v<F>) {
        AppendSigned(out, value);
    } else if constexpr (std::is_integral_v<F>) {
        AppendUnsigned(out, value);
    } else if constexpr (std::is_same_v<F, float>) {
        AppendFloat(out, value);
    } else if constexpr (std::is_same_v<F, double>) {
        AppendDouble(out, value);
    } else if constexpr (std::is_same_v<F, std::string>) {
        AppendJsonString(out, value);
    } else if constexpr (IsVector<F>::value) {
        out += '[';
        bool first = true;
        for (const auto& element : value) {
            if (!first) out += ',';
            first = false;
            WriteValue(out, static_cast<const typename F::value_type&>(element));
        }
        out += ']';
    } else if constexpr (ObjectFields<F>) {
        out += '{';
        JsonWriter writer(out);
        // Fields is one template for reading and writing; the writer only reads.
        const_cast<F&>(value).Fields(writer);
        out += '}';
    } else {
        static_assert(kAlwaysFalse<F>, "ObjectJson: unsupported field type");
    }
}

// Two passes over the same code: Check finds the first problem without
// touching anything, Apply then writes (and cannot fail).
enum class ReadPass { Check, Apply };

template <class F>
bool ReadValue(const nlohmann::json& json, F& field, const JsonPath& path, ReadPass pass,
               std::string& error);

class JsonReader {
public:
    JsonReader(const nlohmann::json& object, const JsonPath* parent, ReadPass pass,
               std::string& error)
        : object_(object), parent_(parent), pass_(pass), error_(error) {}

    template <class F>
    void operator()(const char* name, F& field) {
        if (failed_) return;
        const auto it = object_.find(name);
        if (it == object_.end()) return;
        const JsonPath path{parent_, name, 0};
        if (!ReadValue(*it, field, path, pass_, error_)) failed_ = true;
    }
    bool failed() const { return failed_; }

private:
    const nlohmann::json& object_;
    const JsonPath* parent_;
    ReadPass pass_;
    std::string& error_;
    bool failed_ = false;
};

bool TypeError(const nlohmann::json& json, const JsonPath& path, const char* expected,
               std::string& error);
bool RangeError(const nlohmann::json& json, const JsonPath& path, std::string& error);

template <class F>
bool ReadInteger(const nlohmann::json& json, F& field, const JsonPath& path, ReadPass pass,
                 std::string& error) {
    if (!json.is_number_integer()) return TypeError(json, path, "an integer", error);
    F value{};
    if (json.is_number_unsigned()) {
        const auto stored = json.get<std::uint64_t>();
        if (stored > static_cast<std::uint64_t>(std::numeric_limits<F>::max()))
            return RangeError(json, path, error);
        value = static_cast<F>(stored);
    } else {
        const auto stored = json.get<std::int64_t>();
        if constexpr (std::is_signed_v<F>) {
            if (stored < static_cast<std::int64_t>(std::numeric_limits<F>::min()) ||
                stored > static_cast<std::int64_t>(std::numeric_limits<F>::max()))
                return RangeError(json, path, error);
        } else {
            if (stored < 0) return RangeError(json, path, error);
        }
        value = static_cast<F>(stored);
    }
    if (pass == ReadPass::Apply) field = value;
    return true;
}

template <class F>
bool ReadValue(const nlohmann::json& json, F& field, const JsonPath& path, ReadPass pass,
               std::string& error) {
    if constexpr (std::is_same_v<F, bool>) {
        if (!json.is_boolean()) return TypeError(json, path, "a boolean", error);
        if (pass == ReadPass::Apply) field = json.get<bool>();
        return true;
    } else if constexpr (std::is_integral_v<F>) {
        return ReadInteger(json, field, path, pass, error);
    } else if constexpr (std::is_floating_point_v<F>) {
        if (json.is_null()) {
            if (pass == ReadPass::Apply) field = std::numeric_limits<F>::quiet_NaN();
            return true;
        }
        if (!json.is_number()) return TypeError(json, path, "a number", error);
        if (pass == ReadPass::Apply) field = static_cast<F>(json.get<double>());
        return true;
    } else if constexpr (std::is_same_v<F, std::string>) {
        if (!json.is_string()) return TypeError(json, path, "a string", error);
        if (pass == ReadPass::Apply) field = json.get_ref<const std::string&>();
        return true;
    } else if constexpr (IsVector<F>::value) {
        if (!json.is_array()) return TypeError(json, path, "an array", error);
        using Element = typename F::value_type;
        F fresh;
        if (pass == ReadPass::Apply) fresh.reserve(json.size());
        for (std::size_t i = 0; i < json.size(); ++i) {
            Element element{};
            const JsonPath elementPath{&path, nullptr, i};
            if (!ReadValue(json[i], element, elementPath, pass, error)) return false;
            if (pass == ReadPass::Apply) fresh.push_back(std::move(element));
        }
        if (pass == ReadPass::Apply) field = std::move(fresh);
        return true;
    } else if constexpr (ObjectFields<F>) {
        if (!json.is_object()) return TypeError(json, path, "an object", error);
        JsonReader reader(json, &path, pass, error);
        field.Fields(reader);
        return !reader.failed();
    } else {
        static_assert(kAlwaysFalse<F>, "ObjectJson: unsupported field type");
    }
}

}  // namespace detail

class ObjectJson {
public:
    template <ObjectFields T>
    static std::string Write(const T& object) {
        std::string out;
        detail::WriteValue(out, object);
        return out;
    }

    // See the top of this file. Errors are one line starting "ObjectJson: ".
    template <ObjectFields T>
    static Result<void> Overwrite(T& object, std::string_view text) {
        auto parsed = detail::ParseJson(text);
        if (!parsed) return Error(parsed.error());
        const nlohmann::json& json = parsed.value();
        if (!json.is_object())
            return Error(std::string("ObjectJson: expected a JSON object, found ") +
                         JsonTypeName(json));
        std::string error;
        for (auto pass : {detail::ReadPass::Check, detail::ReadPass::Apply}) {
            detail::JsonReader reader(json, nullptr, pass, error);
            object.Fields(reader);
            if (reader.failed()) return Error(error);
        }
        return {};
    }

    // A default-constructed T overwritten from the text.
    template <ObjectFields T>
    static Result<T> Read(std::string_view text) {
        T object{};
        auto result = Overwrite(object, text);
        if (!result) return Error(result.error());
        return object;
    }
};

}  // namespace engine
