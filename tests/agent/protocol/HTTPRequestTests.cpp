/*
 * Pins down how raw bytes become an HTTP request, which requests are turned away, and what a
 * response looks like on the wire. The parser is fed whole texts and prefixes of them, and answers
 * with a status of complete, incomplete, too large or invalid. The header checks skip the parser
 * and work on requests built by hand, first one rule at a time and then together through the
 * server's refusal function. No socket is opened here.
 */
#include "agent/protocol/HTTPRequest.h"

#include <gtest/gtest.h>

#include "agent/protocol/MCPHTTPServer.h"

namespace mirovan {
namespace {

// The body limit given to the parser, 8388608 bytes. The framing cases below sit exactly on it and
// one byte above it.
constexpr size_t kMax = 8 * 1024 * 1024;

// Builds a request without the parser, so header names must be given in lower case, the form in
// which the checks look them up. The defaults pass the path and method checks, leaving the headers
// as the thing under test.
HTTPRequest requestWith(std::map<std::string, std::string> headers, std::string path = "/mcp",
                        std::string method = "POST") {
    HTTPRequest request;
    request.method = std::move(method);
    request.path = std::move(path);
    request.headers = std::move(headers);
    return request;
}

TEST(HTTPRequestParse, ReadsRequestLineHeadersAndExactBody) {
    // Three headers come out of five lines: the two spellings of X-Dup fall together under one
    // lower-case name, where the later value wins with its blanks trimmed, and the line without a
    // colon is skipped. The query is cut from the path, and a length of 4 takes just the first
    // four bytes of the body.
    const std::string bytes =
        "POST   /mcp?session=1  HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Dup: a\r\nx-dup:  b \t\r\n"
        "no colon line\r\nContent-Length: 4\r\n\r\n{\"a\"}extra";
    const HTTPParseOutcome outcome = parseHTTPRequest(bytes, kMax);
    ASSERT_EQ(outcome.status, HTTPParseStatus::Complete);
    EXPECT_EQ(outcome.request.method, "POST");
    EXPECT_EQ(outcome.request.path, "/mcp");
    EXPECT_EQ(outcome.request.headers.at("x-dup"), "b");
    EXPECT_EQ(outcome.request.body, "{\"a\"");
    EXPECT_EQ(outcome.request.headers.size(), 3u);
}

TEST(HTTPRequestParse, IsIncompleteUntilTheLastBodyByteArrives) {
    const std::string bytes = "POST /mcp HTTP/1.1\r\nContent-Length: 10\r\n\r\n0123456789";
    // Tries each proper prefix, from no bytes at all to one byte short, so cuts inside the request
    // line, the headers and the blank line are covered as well as cuts in the body.
    for (size_t cut = 0; cut < bytes.size(); ++cut)
        ASSERT_EQ(parseHTTPRequest(std::string_view(bytes).substr(0, cut), kMax).status, HTTPParseStatus::Incomplete)
            << cut;
    EXPECT_EQ(parseHTTPRequest(bytes, kMax).status, HTTPParseStatus::Complete);
}

TEST(HTTPRequestParse, RefusesBadFramingAsSoonAsTheHeadersAreIn) {
    // A length equal to the limit merely waits for its body, while one byte more is too large
    // before any body arrives. The 23-digit length overflows 64 bits and must still read as too
    // large, not wrap round to a small number. A sign of plus is accepted, but minus, trailing
    // letters and an empty value are invalid.
    const std::pair<std::string, HTTPParseStatus> cases[] = {
        {"POST /mcp HTTP/1.1\r\nContent-Length: 8388608\r\n\r\n", HTTPParseStatus::Incomplete},
        {"POST /mcp HTTP/1.1\r\nContent-Length: +3\r\n\r\nabc", HTTPParseStatus::Complete},
        {"POST /mcp HTTP/1.1\r\nContent-Length: 8388609\r\n\r\n", HTTPParseStatus::TooLarge},
        {"POST /mcp HTTP/1.1\r\nContent-Length: 99999999999999999999999\r\n\r\n", HTTPParseStatus::TooLarge},
        {"POST /mcp HTTP/1.1\r\nContent-Length: -1\r\n\r\n", HTTPParseStatus::Invalid},
        {"POST /mcp HTTP/1.1\r\nContent-Length: 12abc\r\n\r\n", HTTPParseStatus::Invalid},
        {"POST /mcp HTTP/1.1\r\nContent-Length: \r\n\r\n", HTTPParseStatus::Invalid},
        {"POST\r\n\r\n", HTTPParseStatus::Invalid},
        {"\r\n\r\n", HTTPParseStatus::Invalid},
        // A chunked body is not understood: it reads as the Content-Length bytes, none.
        {"POST /mcp HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nhello", HTTPParseStatus::Complete},
    };
    for (const auto& [bytes, status] : cases)
        EXPECT_EQ(parseHTTPRequest(bytes, kMax).status, status) << bytes;
}

TEST(HTTPRequestParse, BoundsTheHeaderBlock) {
    // The fill alone uses up the whole header allowance and the request line goes on top.
    // Answering Incomplete here would let a sender grow the buffer without end by never sending
    // the blank line.
    const std::string huge = "POST /mcp HTTP/1.1\r\nX-Fill: " + std::string(HTTPRequest::maxHeaderSize, 'a');
    EXPECT_EQ(parseHTTPRequest(huge, kMax).status, HTTPParseStatus::Invalid) << "no blank line yet, already too big";
    EXPECT_EQ(parseHTTPRequest(huge + "\r\n\r\n", kMax).status, HTTPParseStatus::Invalid);
    // 61440 bytes of fill plus the request line stay under the cap, so a large but legal head
    // still parses.
    const std::string fits = "POST /mcp HTTP/1.1\r\nX-Fill: " + std::string(60 * 1024, 'a') + "\r\n\r\n";
    EXPECT_EQ(parseHTTPRequest(fits, kMax).status, HTTPParseStatus::Complete);
}

TEST(HTTPRequestChecks, OriginAllowsOnlyLoopbackHosts) {
    // The host is compared whole, without regard to case, after any user name, port and path are
    // taken off. So `localhost.evil.com` fails although it starts with a loopback name, and a bare
    // `localhost` fails for want of a scheme.
    const std::pair<std::string, bool> cases[] = {
        {"null", true},
        {"http://localhost:3000", true},
        {"https://127.0.0.1", true},
        {"http://[::1]:8080", true},
        {"http://LOCALHOST", true},
        {"vscode-webview://localhost/x", true},
        {"http://user@localhost:1", true},
        {"http://localhost.evil.com", false},
        {"http://evil.com", false},
        {"http://127.0.0.1.nip.io", false},
        {"Null", false},
        {"localhost", false},
        {"http://", false},
        {"http://local host", false},
    };
    // A request without an Origin header passes; only a header that is there can fail this check.
    EXPECT_TRUE(requestWith({}).originAllowed());
    for (const auto& [origin, allowed] : cases)
        EXPECT_EQ(requestWith({{"origin", origin}}).originAllowed(), allowed) << origin;
}

TEST(HTTPRequestChecks, HostMustNameLoopback) {
    // Unlike an origin, this value has no scheme. A port may follow the name but must be a number,
    // which is why `localhost:abc` is refused.
    const std::pair<std::string, bool> cases[] = {
        {"127.0.0.1:47317", true}, {"localhost", true},       {"[::1]:47317", true},
        {"evil.com:47317", false}, {"127.0.0.1.evil.com", false}, {"localhost:abc", false},
    };
    EXPECT_TRUE(requestWith({}).hostAllowed());
    for (const auto& [host, allowed] : cases)
        EXPECT_EQ(requestWith({{"host", host}}).hostAllowed(), allowed) << host;
}

TEST(HTTPRequestChecks, BearerToken) {
    // The scheme word matches in any case and may be followed by several spaces; blanks after the
    // token are trimmed. A tab does not separate scheme and token, and a scheme with nothing after
    // it yields no token.
    const std::pair<std::string, std::optional<std::string>> cases[] = {
        {"Bearer abc", "abc"},
        {"BEARER  abc \t", "abc"},
        {"bearer", std::nullopt},
        {"Bearer\tabc", std::nullopt},
        {"Basic abc", std::nullopt},
    };
    EXPECT_EQ(requestWith({}).bearerToken(), std::nullopt);
    for (const auto& [value, token] : cases)
        EXPECT_EQ(requestWith({{"authorization", value}}).bearerToken(), token) << value;
}

// Several requests break more than one rule, and the status shows which rule is looked at first. A
// wrong path without a token gives 404, not 401, and a GET without a token gives 401, not 405, so
// the method is judged last.
TEST(HTTPRequestChecks, RefusalsComeInOrder) {
    const std::string token = "abc";
    const std::map<std::string, std::string> good = {{"authorization", "Bearer abc"}};
    // Lays extra headers over a copy of the good ones, so a request differs from an accepted one
    // just in what is named.
    auto with = [&](std::map<std::string, std::string> extra) {
        auto headers = good;
        for (auto& [k, v] : extra)
            headers[k] = v;
        return headers;
    };
    using S = std::optional<std::string_view>;
    // An empty optional means no refusal: the request may go on.
    EXPECT_EQ(MCPHTTPServer::refusal(requestWith(good), token), S());
    EXPECT_EQ(MCPHTTPServer::refusal(requestWith({}, "/other", "GET"), token), S("404 Not Found"));
    EXPECT_EQ(MCPHTTPServer::refusal(requestWith(good, "/MCP"), token), S("404 Not Found"));
    EXPECT_EQ(MCPHTTPServer::refusal(requestWith(with({{"origin", "http://evil.com"}})), token), S("403 Forbidden"));
    EXPECT_EQ(MCPHTTPServer::refusal(requestWith(with({{"host", "evil.com"}})), token), S("403 Forbidden"));
    EXPECT_EQ(MCPHTTPServer::refusal(requestWith({}, "/mcp", "GET"), token), S("401 Unauthorized"));
    // Tokens, unlike the scheme word, are compared with regard to case, and the next line shows
    // that a longer text starting with the token does not match either.
    EXPECT_EQ(MCPHTTPServer::refusal(requestWith({{"authorization", "Bearer ABC"}}), token), S("401 Unauthorized"));
    EXPECT_EQ(MCPHTTPServer::refusal(requestWith({{"authorization", "Bearer abcd"}}), token), S("401 Unauthorized"));
    EXPECT_EQ(MCPHTTPServer::refusal(requestWith(good, "/mcp", "OPTIONS"), token), S("405 Method Not Allowed"));
    EXPECT_EQ(MCPHTTPServer::refusal(requestWith(good, "/mcp", "post"), token), S("405 Method Not Allowed"));
}

TEST(HTTPResponse, HeadersInOrderAndTypeOnlyWithABody) {
    // Compares the exact bytes. Without a body the length is still sent, as 0, so a client knows
    // that nothing follows, while the content type is left out.
    EXPECT_EQ(httpResponse("202 Accepted"), "HTTP/1.1 202 Accepted\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
    EXPECT_EQ(httpResponse("200 OK", "{}"),
              "HTTP/1.1 200 OK\r\nContent-Length: 2\r\nConnection: close\r\n"
              "Content-Type: application/json\r\n\r\n{}");
}

}  // namespace
}  // namespace mirovan
