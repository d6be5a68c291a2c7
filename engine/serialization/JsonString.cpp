/*
 * Puts quotes around the escaped text and keeps what `out` already holds.
 */
#include "engine/serialization/JsonString.h"

#include "engine/base/TextEscape.h"

namespace engine {

void JsonString::Append(std::string& out, std::string_view text) {
    out.push_back('"');
    TextEscape::AppendJson(out, text);
    out.push_back('"');
}

}  // namespace engine
