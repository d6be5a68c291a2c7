#include "engine/platform/UrlFetcher.h"

// The library is opened by hand (below), so its declarations are wanted without the
// macro that would wrap every option in a type check of the linked functions.
#define CURL_DISABLE_TYPECHECK
#include <curl/curl.h>
#include <dlfcn.h>
#include <fmt/format.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>

namespace engine {
namespace {

// libcurl, opened the first time a network URL is fetched: a start-up that only
// reads the shipped file:// document never maps it and the thirty libraries it
// pulls in (TLS, Kerberos, LDAP, ...), which would cost every start several
// milliseconds and megabytes.
struct Curl {
    decltype(&curl_global_init) globalInit = nullptr;
    decltype(&curl_easy_init) easyInit = nullptr;
    decltype(&curl_easy_setopt) easySetopt = nullptr;
    decltype(&curl_easy_perform) easyPerform = nullptr;
    decltype(&curl_easy_cleanup) easyCleanup = nullptr;
    decltype(&curl_easy_strerror) easyStrerror = nullptr;
    std::string failure;  // why it cannot be used; empty when it can
};

template <class F>
bool Bind(void* lib, const char* name, F& out) {
    out = reinterpret_cast<F>(dlsym(lib, name));
    return out != nullptr;
}

Curl Open() {
    Curl c;
    // Never closed: transfers on other threads may still be inside it at exit.
    void* lib = dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
    if (!lib) {
        const char* why = dlerror();
        c.failure = fmt::format("libcurl cannot be loaded ({}); install libcurl4",
                                why ? why : "no reason given");
        return c;
    }
    if (!Bind(lib, "curl_global_init", c.globalInit) || !Bind(lib, "curl_easy_init", c.easyInit) ||
        !Bind(lib, "curl_easy_setopt", c.easySetopt) ||
        !Bind(lib, "curl_easy_perform", c.easyPerform) ||
        !Bind(lib, "curl_easy_cleanup", c.easyCleanup) ||
        !Bind(lib, "curl_easy_strerror", c.easyStrerror)) {
        c.failure = "the libcurl found lacks the functions of libcurl 4; install libcurl4";
        return c;
    }
    c.globalInit(CURL_GLOBAL_DEFAULT);
    return c;
}

const Curl& Library() {
    static const Curl curl = Open();
    return curl;
}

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

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// A file:// URL read as the file it names: "file:///path" or "file://localhost/path",
// with %XX escapes decoded. Another host, a relative path or an escape that makes a
// NUL is refused.
Result<std::string> ReadFileUrl(const std::string& url, const UrlFetchOptions& options) {
    using R = Result<std::string>;
    std::string_view rest = std::string_view(url).substr(std::strlen("file://"));
    if (rest.starts_with("localhost/")) rest.remove_prefix(std::strlen("localhost"));
    if (!rest.starts_with('/'))
        return R::Failure(fmt::format("{}: only files on this machine, as file:///path", url));
    std::string path;
    for (size_t i = 0; i < rest.size(); ++i) {
        if (rest[i] == '%' && i + 2 < rest.size()) {
            const int hi = HexDigit(rest[i + 1]), lo = HexDigit(rest[i + 2]);
            if (hi >= 0 && lo >= 0) {
                const char c = static_cast<char>(hi * 16 + lo);
                if (c == '\0') return R::Failure(fmt::format("{}: the path holds a NUL", url));
                path += c;
                i += 2;
                continue;
            }
        }
        path += rest[i];
    }
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f)
        return R::Failure(fmt::format("{}: cannot open {}: {}", url, path, std::strerror(errno)));
    std::string body;
    char buf[16384];
    bool tooLarge = false, failed = false;
    for (;;) {
        const std::size_t n = std::fread(buf, 1, sizeof buf, f);
        if (body.size() + n > options.maxBytes) {
            tooLarge = true;
            break;
        }
        body.append(buf, n);
        if (n < sizeof buf) {
            failed = std::ferror(f) != 0;
            break;
        }
    }
    std::fclose(f);
    if (tooLarge)
        return R::Failure(
            fmt::format("{}: the answer is larger than {} bytes", url, options.maxBytes));
    if (failed) return R::Failure(fmt::format("{}: cannot read {}", url, path));
    return body;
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
    if (url.starts_with("file://")) return ReadFileUrl(url, options);

    const Curl& lib = Library();
    if (!lib.failure.empty()) return R::Failure(fmt::format("{}: {}", url, lib.failure));
    CURL* curl = lib.easyInit();
    if (!curl) return R::Failure("libcurl could not start a transfer");
    Transfer transfer{{}, options.maxBytes, false, std::move(stop)};
    char error[CURL_ERROR_SIZE] = {};
    lib.easySetopt(curl, CURLOPT_URL, url.c_str());
    lib.easySetopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    lib.easySetopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    lib.easySetopt(curl, CURLOPT_MAXREDIRS, 3L);
    lib.easySetopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    lib.easySetopt(curl, CURLOPT_FAILONERROR, 1L);
    // Worker threads must not have curl raise signals for its time-outs.
    lib.easySetopt(curl, CURLOPT_NOSIGNAL, 1L);
    lib.easySetopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(options.timeoutSeconds * 1000.0));
    lib.easySetopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(options.maxBytes));
    lib.easySetopt(curl, CURLOPT_WRITEFUNCTION, OnData);
    lib.easySetopt(curl, CURLOPT_WRITEDATA, &transfer);
    lib.easySetopt(curl, CURLOPT_NOPROGRESS, 0L);
    lib.easySetopt(curl, CURLOPT_XFERINFOFUNCTION, OnProgress);
    lib.easySetopt(curl, CURLOPT_XFERINFODATA, &transfer);
    lib.easySetopt(curl, CURLOPT_ERRORBUFFER, error);
    const CURLcode code = lib.easyPerform(curl);
    lib.easyCleanup(curl);

    if (code == CURLE_OK) return std::move(transfer.body);
    if (transfer.tooLarge || code == CURLE_FILESIZE_EXCEEDED)
        return R::Failure(
            fmt::format("{}: the answer is larger than {} bytes", url, options.maxBytes));
    if (code == CURLE_ABORTED_BY_CALLBACK) return R::Failure(fmt::format("{}: cancelled", url));
    return R::Failure(fmt::format("{}: {}", url, error[0] ? error : lib.easyStrerror(code)));
}

}  // namespace engine
