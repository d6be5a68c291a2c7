/*
 * Supplies wording for JSON error messages: a phrase for a value's type, and an exception's text
 * without its leading tag.
 */
#include "engine/serialization/JsonErrors.h"

namespace engine {

const char* JsonTypeName(const nlohmann::json& value) {
    // Also true for unsigned integers, so both integer kinds are named here and never reach the
    // switch.
    if (value.is_number_integer()) return "an integer";
    if (value.is_number_float()) return "a floating-point number";
    switch (value.type()) {
        case nlohmann::json::value_t::null:
            return "null";
        case nlohmann::json::value_t::object:
            return "an object";
        case nlohmann::json::value_t::array:
            return "an array";
        case nlohmann::json::value_t::string:
            return "a string";
        case nlohmann::json::value_t::boolean:
            return "a boolean";
        default:
            return "something else";
    }
}

std::string JsonErrorText(const nlohmann::json::exception& error) {
    std::string what = error.what();
    // The tag is cut only when the message starts with it; any other text is returned whole.
    if (const auto close = what.find("] ");
        what.rfind("[json.", 0) == 0 && close != std::string::npos)
        what.erase(0, close + 2);
    return what;
}

}  // namespace engine
