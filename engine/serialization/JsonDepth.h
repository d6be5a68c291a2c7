// JsonDepth: how deeply a JSON text nests, found by one flat scan before the text
// is parsed. Documents from outside (settings, progress, remote values) are refused
// past a sane depth, because deep trees are copied and merged recursively later and
// a hostile file would otherwise overflow the stack.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "engine/base/Result.h"

namespace engine {

class JsonDepth {
public:
    // Real documents of the game nest a handful of levels.
    static constexpr int kMaxDepth = 64;

    // The byte offset of the first '[' or '{' that opens level maxDepth + 1, or npos
    // when the text stays within it. Brackets inside strings do not count; with
    // `comments`, neither do those inside // and /* */ comments. Anything else
    // malformed is left to the parser. Uses no recursion and no allocation.
    static std::size_t FindTooDeep(std::string_view text, bool comments, int maxDepth = kMaxDepth);

    // The same as an error: "nested deeper than 64 levels (byte N)".
    static Result<void> Check(std::string_view text, bool comments, int maxDepth = kMaxDepth);
};

}  // namespace engine
