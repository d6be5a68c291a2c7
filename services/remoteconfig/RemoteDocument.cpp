#include "services/remoteconfig/RemoteDocument.h"

#include <fmt/format.h>

namespace services {

int RemoteDocument::NestingDepth(std::string_view text) {
    int depth = 0, deepest = 0;
    bool inString = false, escaped = false;
    for (char c : text) {
        if (inString) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '{' || c == '[') {
            if (++depth > deepest) deepest = depth;
        } else if (c == '}' || c == ']') {
            --depth;
        }
    }
    return deepest;
}

engine::Result<nlohmann::json> RemoteDocument::Parse(std::string_view text,
                                                     const RemoteDocumentLimits& limits) {
    using R = engine::Result<nlohmann::json>;
    if (text.size() > limits.maxBytes)
        return R::Failure(fmt::format("the document is {} bytes, more than the {} allowed",
                                      text.size(), limits.maxBytes));
    // Checked before parsing: the parser's own stack is what a deep document attacks.
    if (const int depth = NestingDepth(text); depth > limits.maxDepth)
        return R::Failure(fmt::format("the document nests {} levels deep, more than the {} allowed",
                                      depth, limits.maxDepth));
    nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded()) return R::Failure("the document is not valid JSON");
    if (!doc.is_object())
        return R::Failure(
            fmt::format("the document is a JSON {}, not an object of settings", doc.type_name()));
    return doc;
}

}  // namespace services
