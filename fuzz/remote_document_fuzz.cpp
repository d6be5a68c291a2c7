// Fuzzes the check of remote-configuration documents: any bytes give either a JSON
// object within the limits or a refusal, never a crash or a runaway parse.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "services/remoteconfig/RemoteDocument.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    services::RemoteDocumentLimits limits;
    limits.maxBytes = 4096;
    limits.maxDepth = 8;
    const auto doc = services::RemoteDocument::Parse(text, limits);
    if (doc && !doc->is_object()) std::abort();
    if (doc && services::RemoteDocument::NestingDepth(text) > limits.maxDepth) std::abort();
    if (!doc && doc.error().empty()) std::abort();
    return 0;
}
