#include "services/remoteconfig/RemoteDocument.h"

#include <fmt/format.h>

#include "engine/serialization/JsonDepth.h"

namespace services {

engine::Result<nlohmann::json> RemoteDocument::Parse(std::string_view text,
                                                     const RemoteDocumentLimits& limits) {
    using R = engine::Result<nlohmann::json>;
    if (text.size() > limits.maxBytes)
        return R::Failure(fmt::format("the document is {} bytes, more than the {} allowed",
                                      text.size(), limits.maxBytes));
    // Checked before parsing: the parser's own stack is what a deep document attacks.
    if (auto depth = engine::JsonDepth::Check(text, /*comments=*/false, limits.maxDepth); !depth)
        return R::Failure("the document is " + depth.error());
    // The parser takes a NUL byte for the end of the text and would accept "{}\0junk"
    // as an empty object; JSON has no raw NUL anywhere, so a text holding one is broken.
    if (const std::size_t nul = text.find('\0'); nul != std::string_view::npos)
        return R::Failure(fmt::format("the document is not valid JSON (a NUL byte at {})", nul));
    nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded()) return R::Failure("the document is not valid JSON");
    if (!doc.is_object())
        return R::Failure(
            fmt::format("the document is a JSON {}, not an object of settings", doc.type_name()));
    return doc;
}

}  // namespace services
