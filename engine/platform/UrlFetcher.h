// UrlFetcher: reads a document from a URL, on the calling thread (call it from a
// worker). Only file, http and https are spoken: file:// URLs (this machine's files
// alone) are read directly, http and https with libcurl, which is loaded on the first
// such fetch; redirects only to http and https, and the answer is cut off past a size
// limit.
#pragma once

#include <cstddef>
#include <stop_token>
#include <string>
#include <string_view>

#include "engine/base/Result.h"

namespace engine {

struct UrlFetchOptions {
    double timeoutSeconds = 10.0;  // the whole transfer, connection included
    std::size_t maxBytes = 2u << 20;
};

class UrlFetcher {
public:
    // The body, or one line naming the URL and what failed. An HTTP status of 400 or
    // above is a failure. A stop request aborts the transfer.
    static Result<std::string> Fetch(const std::string& url, const UrlFetchOptions& options,
                                     std::stop_token stop = {});
    // file://, http:// and https:// URLs with something after the scheme.
    static bool IsFetchableUrl(std::string_view url);
};

}  // namespace engine
