/*
 * Finds where a JSON text first nests too deeply by running a small state machine over its bytes,
 * which tells real brackets from those in strings and comments. Check wraps FindTooDeep and turns
 * the offset into an error.
 */
#include "engine/serialization/JsonDepth.h"

namespace engine {

std::size_t JsonDepth::FindTooDeep(std::string_view text, bool comments, int maxDepth) {
    enum class State { Plain, String, Escape, LineComment, BlockComment };
    State state = State::Plain;
    int depth = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        switch (state) {
            case State::Plain:
                if (c == '"') {
                    state = State::String;
                } else if (c == '[' || c == '{') {
                    // With maxDepth 2, "[[[" returns 2, the offset of the third bracket.
                    if (++depth > maxDepth) return i;
                } else if (c == ']' || c == '}') {
                    // Stray closers must not take the depth below zero, or "]]" in front would let
                    // later brackets open two extra levels.
                    if (depth > 0) --depth;
                } else if (comments && c == '/' && i + 1 < text.size()) {
                    if (text[i + 1] == '/') {
                        state = State::LineComment;
                        ++i;
                    } else if (text[i + 1] == '*') {
                        state = State::BlockComment;
                        ++i;
                    }
                }
                break;
            case State::String:
                if (c == '\\')
                    state = State::Escape;
                else if (c == '"')
                    state = State::Plain;
                break;
            case State::Escape:
                state = State::String;
                break;
            case State::LineComment:
                if (c == '\n' || c == '\r') state = State::Plain;
                break;
            case State::BlockComment:
                if (c == '*' && i + 1 < text.size() && text[i + 1] == '/') {
                    state = State::Plain;
                    ++i;
                }
                break;
        }
    }
    return std::string_view::npos;
}

Result<void> JsonDepth::Check(std::string_view text, bool comments, int maxDepth) {
    const std::size_t at = FindTooDeep(text, comments, maxDepth);
    if (at == std::string_view::npos) return {};
    return Error("nested deeper than " + std::to_string(maxDepth) + " levels (byte " +
                 std::to_string(at) + ")");
}

}  // namespace engine
