// JsonString: writes a text as a JSON string literal, for the places that build JSON
// by hand because a document object per line would cost more than the line itself.
#pragma once

#include <string>
#include <string_view>

namespace engine {

class JsonString {
public:
    // Appends `text` in double quotes, escaped by TextEscape::AppendJson so any JSON
    // reader gets the text back (a name typed on a phone keyboard or read from a file
    // can be anything).
    static void Append(std::string& out, std::string_view text);
};

}  // namespace engine
