// JsonErrors: the words the engine's JSON readers use in their error lines, so a
// settings file and a progress file report a fault the same way.
#pragma once

#include <nlohmann/json.hpp>

#include <string>

namespace engine {

// "an integer", "a string", "an object", ... for "must be X, found Y".
const char* JsonTypeName(const nlohmann::json& value);

// The parser's message without its "[json.exception.parse_error.101] " tag; the
// line and column stay.
std::string JsonErrorText(const nlohmann::json::exception& error);

}  // namespace engine
