// TextEscape: the two rules by which outside text (names typed on a keyboard, file
// contents, command lines) is written where a control character would do harm. Each
// writes every control character in the form its reader understands.
#pragma once

#include <string>
#include <string_view>

namespace engine {

class TextEscape {
public:
    // The contents of a JSON string: quote and backslash escaped, \n \r \t \b \f,
    // other control characters as \u00XX, and bytes that are not well-formed
    // UTF-8 as U+FFFD (a JSON text must be UTF-8). Any JSON reader gets the text back.
    static void AppendJson(std::string& out, std::string_view text);
    // One line on a terminal: \n \r \t and \e, the other control characters and DEL
    // as \xHH, everything else as it is; a newline or an escape sequence in an
    // argument cannot break the line or drive the terminal.
    static std::string ForTerminal(std::string_view text);
};

}  // namespace engine
