#pragma once

#include <cstdint>
#include <functional>
#include <stop_token>
#include <string>
#include <string_view>

namespace mirovan {

struct HttpsGetOptions {
    // A connection that receives nothing for this long fails as timed out; a slow but
    // moving transfer never does.
    long idleSeconds = 60;
    // The body may not be longer; a longer one fails as too large.
    std::int64_t maxBytes = INT64_MAX;
    // Certificate authorities to trust instead of the system's (tests' own authority).
    std::string certificateAuthorityFile;
};

// One GET over https only, following redirects to https addresses only, nothing cached
// or remembered. `body` receives the bytes of a 2xx answer as they arrive and `progress`
// the count so far; the answer's status is returned (the body of any other status is
// not delivered). Throws TransferError, or what `body` throws. A stop requested on `stop`
// ends the transfer as cancelled within about a second.
long httpsGet(const std::string& url, const HttpsGetOptions& options,
              const std::function<void(std::string_view)>& body,
              const std::function<void(std::int64_t)>& progress, std::stop_token stop);

// `relative` resolved against `base` (an absolute address stands alone); empty when it
// does not parse or is not an https address with a host.
std::string resolveHttpsAddress(const std::string& base, const std::string& relative);

}  // namespace mirovan
