#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace mirovan {

// One HTTP/1.1 request as the agent endpoint reads it: a request line, headers and a body
// of exactly Content-Length bytes. No chunked bodies, no keep-alive.
struct HTTPRequest {
    std::string method;                        // as sent
    std::string path;                          // the target without its query
    std::map<std::string, std::string> headers;  // lower-cased name → last value
    std::string body;

    // A header block larger than this is refused before any token check, so a client
    // cannot make the server buffer without bound.
    static constexpr size_t maxHeaderSize = 64 * 1024;

    std::optional<std::string_view> header(std::string_view lowerCaseName) const;

    // Allowed when there is no Origin, when it is "null", or when its host is a loopback
    // name (any scheme, any port).
    bool originAllowed() const;
    // Allowed when there is no Host header or it names a loopback address, so that a web
    // page cannot reach the server under a rebound DNS name.
    bool hostAllowed() const;
    // The token of an "Authorization: Bearer <token>" header (scheme word in any case).
    std::optional<std::string> bearerToken() const;
};

// The request line and headers, known before the body arrives.
struct HTTPRequestHead {
    HTTPRequest request;  // without its body
    size_t bodyOffset = 0;
    size_t contentLength = 0;
};

// TooLarge: the Content-Length announces a body over the limit.
enum class HTTPParseStatus { Incomplete, Invalid, TooLarge, Complete };

struct HTTPHeadParseOutcome {
    HTTPParseStatus status = HTTPParseStatus::Incomplete;
    HTTPRequestHead head;  // valid when Complete
};

struct HTTPParseOutcome {
    HTTPParseStatus status = HTTPParseStatus::Incomplete;
    HTTPRequest request;  // valid when Complete
};

// Pure parsers over the bytes received so far. A Content-Length that is not a decimal
// integer or is negative, and a header block over maxHeaderSize, are Invalid, and one
// that exceeds maxBodySize is TooLarge, as soon as the headers are in.
HTTPHeadParseOutcome parseHTTPRequestHead(std::string_view bytes, size_t maxBodySize);
HTTPParseOutcome parseHTTPRequest(std::string_view bytes, size_t maxBodySize);

// The host of an absolute URL ("http://[::1]:8080/x" → "[::1]"), lower-cased; nothing
// when the text is no URL or has no host.
std::optional<std::string> urlHost(std::string_view url);

// One complete response: status line, Content-Length, "Connection: close", and a JSON
// Content-Type only when there is a body.
std::string httpResponse(std::string_view status, std::optional<std::string_view> body = std::nullopt);

}  // namespace mirovan
