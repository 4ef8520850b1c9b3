/*
 * Parses the bytes received so far into a request, offers checks on its headers, and builds the
 * reply text. parseHTTPRequest runs the head parser first and then waits until the announced body
 * is in; on Incomplete nothing is kept, so the next call needs the whole buffer again from its
 * start. The origin, host and token checks are separate methods that neither parser calls, so
 * Complete says nothing about them. Both host checks end in authorityHost and the same loopback
 * list.
 */
#include "agent/protocol/HTTPRequest.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <vector>

#include "platform/core/TextScanning.h"

namespace mirovan {
namespace {

constexpr std::string_view kBlankLine = "\r\n\r\n";
constexpr std::array<std::string_view, 4> kLoopbackHosts = {"127.0.0.1", "localhost", "::1", "[::1]"};

bool isLoopbackHost(std::string_view host) {
    return std::find(kLoopbackHosts.begin(), kLoopbackHosts.end(), host) != kLoopbackHosts.end();
}

// Optional sign, then at least one digit and nothing else. Values past `limit` read as
// limit + 1 so that huge numbers cannot overflow.
std::optional<long double> parseContentLength(std::string_view text, size_t limit) {
    const bool negative = takeSign(text);
    if (!isDigits(text, 10))
        return std::nullopt;
    const auto value = parseDigits(text, 10);  // nothing only when past 64 bits
    // With a limit of 1000, "1000" stays 1000, while "5000" and a number past 64 bits both become
    // 1001, which the caller sees as too large.
    const long double magnitude = value && *value <= limit ? *value : static_cast<long double>(limit) + 1;
    return negative ? -magnitude : magnitude;
}

// The host of an authority ("user@host:port"); brackets of an IPv6 literal are kept.
std::optional<std::string> authorityHost(std::string_view authority) {
    // The last '@' ends the user part, so "a@b@host:80" leaves "host:80".
    if (const size_t at = authority.rfind('@'); at != std::string_view::npos)
        authority.remove_prefix(at + 1);
    std::string_view host;
    std::string_view rest;
    // A bracketed literal has colons of its own, so the port is looked for only after the bracket:
    // "[::1]:8080" splits into "[::1]" and ":8080".
    if (authority.starts_with('[')) {
        const size_t close = authority.find(']');
        if (close == std::string_view::npos)
            return std::nullopt;
        host = authority.substr(0, close + 1);
        rest = authority.substr(close + 1);
    } else {
        const size_t colon = authority.find(':');
        host = authority.substr(0, colon);
        rest = colon == std::string_view::npos ? std::string_view() : authority.substr(colon);
    }
    // What follows the host must be a colon and digits. "localhost:80x" and "[::1]x" are refused;
    // a bare trailing colon passes, as no digits are required.
    if (!rest.empty()) {
        if (rest.front() != ':' ||
            !std::all_of(rest.begin() + 1, rest.end(), [](unsigned char c) { return std::isdigit(c); }))
            return std::nullopt;
    }
    // Reached by text such as ":8080".
    if (host.empty())
        return std::nullopt;
    // The lambda takes unsigned char because isalnum is undefined for the negative values a plain
    // char may hold.
    const bool plain = std::all_of(host.begin(), host.end(), [](unsigned char c) {
        return std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~' || c == ':' ||
               c == '[' || c == ']' || c == '%';
    });
    if (!plain)
        return std::nullopt;
    return asciiLowerCased(host);
}

}  // namespace

// The view points into the headers map, so it lasts only as long as this request and that entry
// stay unchanged.
std::optional<std::string_view> HTTPRequest::header(std::string_view lowerCaseName) const {
    const auto found = headers.find(std::string(lowerCaseName));
    if (found == headers.end())
        return std::nullopt;
    return std::string_view(found->second);
}

bool HTTPRequest::originAllowed() const {
    const auto origin = header("origin");
    if (!origin || *origin == "null")
        return true;
    // An Origin that does not parse as a URL is refused, unlike a missing one.
    const auto host = urlHost(*origin);
    return host && isLoopbackHost(*host);
}

bool HTTPRequest::hostAllowed() const {
    const auto value = header("host");
    if (!value)
        return true;
    // A Host value has no scheme, so it skips urlHost. An empty value yields no host and is
    // refused.
    const auto host = authorityHost(*value);
    return host && isLoopbackHost(*host);
}

std::optional<std::string> HTTPRequest::bearerToken() const {
    const auto value = header("authorization");
    // 7 is the length of "bearer " with its blank. Only this prefix is compared without case; the
    // token keeps its own.
    if (!value || value->size() < 7 || asciiLowerCased(value->substr(0, 7)) != "bearer ")
        return std::nullopt;
    return std::string(trimmedBlanks(value->substr(7)));
}

std::optional<std::string> urlHost(std::string_view url) {
    const size_t separator = url.find("://");
    // An empty scheme must be ruled out before scheme.front() is read below.
    if (separator == std::string_view::npos || separator == 0)
        return std::nullopt;
    const std::string_view scheme = url.substr(0, separator);
    if (!std::isalpha(static_cast<unsigned char>(scheme.front())) ||
        !std::all_of(scheme.begin(), scheme.end(), [](unsigned char c) {
            return std::isalnum(c) || c == '+' || c == '-' || c == '.';
        }))
        return std::nullopt;
    std::string_view rest = url.substr(separator + 3);
    // The authority is cut off first, so an '@' or ':' in the path or query cannot be taken for
    // part of it.
    return authorityHost(rest.substr(0, rest.find_first_of("/?#")));
}

HTTPHeadParseOutcome parseHTTPRequestHead(std::string_view bytes, size_t maxBodySize) {
    const size_t blank = bytes.find(kBlankLine);
    if (blank == std::string_view::npos) {
        // A blank line starting within the limit would end by 65536 + 4 bytes, so 65540 bytes
        // without one may still be completed and 65541 may not.
        const bool tooLong = bytes.size() > HTTPRequest::maxHeaderSize + kBlankLine.size();
        return {tooLong ? HTTPParseStatus::Invalid : HTTPParseStatus::Incomplete, {}};
    }
    // Applies the same limit when the blank line has arrived, so the verdict does not depend on
    // how the bytes were split on arrival.
    if (blank > HTTPRequest::maxHeaderSize)
        return {HTTPParseStatus::Invalid, {}};

    HTTPRequestHead head;
    const std::string_view block = bytes.substr(0, blank);
    size_t lineStart = 0;
    bool firstLine = true;
    // The <= lets an empty block run once and fail as a request line with no words; with < it
    // would come out Complete. After the last line, lineStart is past the end by 2, which stops
    // the loop.
    while (lineStart <= block.size()) {
        size_t lineEnd = block.find("\r\n", lineStart);
        if (lineEnd == std::string_view::npos)
            lineEnd = block.size();
        const std::string_view line = block.substr(lineStart, lineEnd - lineStart);
        lineStart = lineEnd + 2;
        if (firstLine) {
            firstLine = false;
            std::vector<std::string_view> pieces;
            size_t pos = 0;
            // Takes the first two words and skips runs of blanks; whatever follows, such as the
            // version, is not looked at. "GET /a?x=1 HTTP/1.1" gives the method "GET" and the path
            // "/a".
            while (pos < line.size() && pieces.size() < 2) {
                const size_t start = line.find_first_not_of(' ', pos);
                if (start == std::string_view::npos)
                    break;
                const size_t end = std::min(line.find(' ', start), line.size());
                pieces.push_back(line.substr(start, end - start));
                pos = end;
            }
            if (pieces.size() < 2)
                return {HTTPParseStatus::Invalid, {}};
            head.request.method = std::string(pieces[0]);
            head.request.path = std::string(pieces[1].substr(0, pieces[1].find('?')));
            continue;
        }
        // Splits at the first colon only, so "Host: localhost:8080" keeps its port. A line without
        // a colon is skipped, not refused.
        const size_t colon = line.find(':');
        if (colon == std::string_view::npos)
            continue;
        // Lower-casing the name here is what lets header() find it by a lower-case name.
        head.request.headers.insert_or_assign(asciiLowerCased(trimmedBlanks(line.substr(0, colon))),
                                              std::string(trimmedBlanks(line.substr(colon + 1))));
    }

    // Without this header the length stays 0 and the request has an empty body.
    if (const auto length = head.request.header("content-length")) {
        const auto value = parseContentLength(*length, maxBodySize);
        if (!value || *value < 0)
            return {HTTPParseStatus::Invalid, {}};
        if (*value > static_cast<long double>(maxBodySize))
            return {HTTPParseStatus::TooLarge, {}};
        // The value is now between 0 and maxBodySize, so the cast cannot overflow.
        head.contentLength = static_cast<size_t>(*value);
    }
    head.bodyOffset = blank + kBlankLine.size();
    return {HTTPParseStatus::Complete, std::move(head)};
}

HTTPParseOutcome parseHTTPRequest(std::string_view bytes, size_t maxBodySize) {
    HTTPHeadParseOutcome head = parseHTTPRequestHead(bytes, maxBodySize);
    if (head.status != HTTPParseStatus::Complete)
        return {head.status, {}};
    // Subtracting is sound because bodyOffset never exceeds the size, and it avoids a sum that
    // could wrap.
    if (bytes.size() - head.head.bodyOffset < head.head.contentLength)
        return {HTTPParseStatus::Incomplete, {}};
    HTTPRequest request = std::move(head.head.request);
    // Bytes after the announced length are left out of the body.
    request.body = std::string(bytes.substr(head.head.bodyOffset, head.head.contentLength));
    return {HTTPParseStatus::Complete, std::move(request)};
}

// The status is inserted as given, so it must hold both code and reason, as in "200 OK". A body
// that is present but empty still gets a Content-Type, with length 0.
std::string httpResponse(std::string_view status, std::optional<std::string_view> body) {
    std::string out;
    out.reserve(128 + (body ? body->size() : 0));
    out += "HTTP/1.1 ";
    out += status;
    out += "\r\nContent-Length: ";
    out += std::to_string(body ? body->size() : 0);
    out += "\r\nConnection: close\r\n";
    if (body)
        out += "Content-Type: application/json\r\n";
    out += "\r\n";
    if (body)
        out += *body;
    return out;
}

}  // namespace mirovan
