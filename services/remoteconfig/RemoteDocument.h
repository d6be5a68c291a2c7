// RemoteDocument: checks a remote-configuration document before the game trusts it: a
// JSON object of settings, no larger and no deeper than the limits, so a broken or
// hostile server cannot stall the parser or replace good values with garbage.
#pragma once

#include <nlohmann/json.hpp>

#include <cstddef>
#include <string_view>

#include "engine/base/Result.h"

namespace services {

struct RemoteDocumentLimits {
    // A megabyte of settings is far more than the policy needs; twice that leaves room
    // for operators' notes without letting a runaway answer fill the memory.
    std::size_t maxBytes = 2u << 20;
    // Settings are a flat object; a few levels allow grouping.
    int maxDepth = 16;
};

class RemoteDocument {
public:
    // The parsed object, or one line saying why the text was refused.
    static engine::Result<nlohmann::json> Parse(std::string_view text,
                                                const RemoteDocumentLimits& limits = {});
};

}  // namespace services
