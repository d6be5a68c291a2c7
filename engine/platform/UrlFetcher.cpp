/*
 * Runs one blocking libcurl transfer per Fetch call and gathers the answer in memory. The URL is
 * checked first, then a Transfer on the stack is handed to curl as the user pointer of both
 * callbacks. OnData fills its body and enforces the size limit, while OnProgress polls its stop
 * token. Once curl returns, Fetch turns the result code and the Transfer's flag into the body or a
 * message.
 */
#include "engine/platform/UrlFetcher.h"

#include <curl/curl.h>
#include <fmt/format.h>

#include <mutex>

namespace engine {
namespace {

struct Transfer {
    std::string body;
    std::size_t maxBytes = 0;
    bool tooLarge = false;
    std::stop_token stop;
};

// Returning a count other than the one offered makes curl fail the transfer. With maxBytes 10 and
// 8 bytes held, a chunk of 2 still fits, but a chunk of 3 is refused whole.
std::size_t OnData(char* data, std::size_t size, std::size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const std::size_t bytes = size * count;
    if (t->body.size() + bytes > t->maxBytes) {
        t->tooLarge = true;
        return 0;  // tells curl to stop
    }
    t->body.append(data, bytes);
    return bytes;
}

int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<Transfer*>(user)->stop.stop_requested() ? 1 : 0;
}

}  // namespace

bool UrlFetcher::IsFetchableUrl(std::string_view url) {
    for (std::string_view scheme : {"file://", "http://", "https://"})
        if (url.size() > scheme.size() && url.starts_with(scheme)) return true;
    return false;
}

Result<std::string> UrlFetcher::Fetch(const std::string& url, const UrlFetchOptions& options,
                                      std::stop_token stop) {
    using R = Result<std::string>;
    if (!IsFetchableUrl(url))
        return R::Failure(fmt::format("'{}' is not a file://, http:// or https:// URL", url));
    static std::once_flag initOnce;
    std::call_once(initOnce, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });

    CURL* curl = curl_easy_init();
    if (!curl) return R::Failure("libcurl could not start a transfer");
    Transfer transfer{{}, options.maxBytes, false, std::move(stop)};
    char error[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "file,http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 3L);
    // Narrower than the list for the first URL: a web server cannot redirect the transfer to a
    // local file.
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FAILONERROR, 1L);
    // Worker threads must not have curl raise signals for its time-outs.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(options.timeoutSeconds * 1000.0));
    // Lets curl refuse early when the size is announced; OnData covers answers whose length is not
    // known beforehand.
    curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(options.maxBytes));
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, OnData);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
    // Curl calls the progress function only when progress is switched on, so cancelling depends on
    // this.
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, OnProgress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &transfer);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, error);
    const CURLcode code = curl_easy_perform(curl);
    curl_easy_cleanup(curl);

    if (code == CURLE_OK) return std::move(transfer.body);
    // Tested before the general case, since a refusal by OnData reaches here as a plain write
    // error.
    if (transfer.tooLarge || code == CURLE_FILESIZE_EXCEEDED)
        return R::Failure(
            fmt::format("{}: the answer is larger than {} bytes", url, options.maxBytes));
    if (code == CURLE_ABORTED_BY_CALLBACK) return R::Failure(fmt::format("{}: cancelled", url));
    return R::Failure(fmt::format("{}: {}", url, error[0] ? error : curl_easy_strerror(code)));
}

}  // namespace engine
