// Fuzzes the check of remote-configuration documents: any bytes give either a JSON
// object within the limits or a refusal, never a crash or a runaway parse. The
// verdict is checked against the parser's own event stream, so a scanner that
// miscounts depth (in either direction) is caught rather than trusted.
#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "services/remoteconfig/RemoteDocument.h"

namespace {

// Counts the deepest nesting the parser itself sees; no tree is built.
class DepthProbe : public nlohmann::json_sax<nlohmann::json> {
public:
    int deepest = 0;

    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    bool number_integer(number_integer_t) override { return true; }
    bool number_unsigned(number_unsigned_t) override { return true; }
    bool number_float(number_float_t, const string_t&) override { return true; }
    bool string(string_t&) override { return true; }
    bool binary(binary_t&) override { return true; }
    bool start_object(std::size_t) override { return Open(); }
    bool key(string_t&) override { return true; }
    bool end_object() override { return Close(); }
    bool start_array(std::size_t) override { return Open(); }
    bool end_array() override { return Close(); }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
        return false;
    }

private:
    bool Open() {
        if (++depth_ > deepest) deepest = depth_;
        return true;
    }
    bool Close() {
        --depth_;
        return true;
    }
    int depth_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    services::RemoteDocumentLimits limits;
    limits.maxBytes = 4096;
    limits.maxDepth = 8;
    const auto doc = services::RemoteDocument::Parse(text, limits);
    if (!doc && doc.error().empty()) std::abort();
    if (size > limits.maxBytes) {
        if (doc) std::abort();
        return 0;
    }
    DepthProbe probe;
    const bool valid = nlohmann::json::sax_parse(text, &probe);
    // Accepted exactly when the parser takes it as an object within the depth limit.
    // The parser stops at a NUL byte, which JSON never holds: such a text is refused.
    const bool acceptable = valid && text.find('\0') == std::string_view::npos &&
                            probe.deepest <= limits.maxDepth &&
                            nlohmann::json::parse(text).is_object();
    if (static_cast<bool>(doc) != acceptable) std::abort();
    if (doc && !doc->is_object()) std::abort();
    return 0;
}
