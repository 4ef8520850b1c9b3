// libFuzzer target for the agent endpoint's untrusted input: the HTTP request parser, the
// request checks and the JSON-RPC core fed with whatever body the bytes carry.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "agent/protocol/HTTPRequest.h"
#include "agent/protocol/MCPHTTPServer.h"
#include "agent/protocol/MCPSchema.h"
#include "agent/protocol/MCPServerCore.h"
#include "platform/core/JsonDocument.h"

using namespace mirovan;

// Feeds each input first to the HTTP parser and then to one core built on first use. A complete
// request passes on its body as the JSON message; otherwise the raw bytes are tried, so inputs
// that are no HTTP still reach the core.
static const MCPServerCore& core() {
    static const MCPServerCore instance = [] {
        MCPServerCore c;
        c.name = "mirovan";
        c.version = "1.0";
        c.tools = {{"status", "State.", objectSchema({})}};
        c.prompts = {{"p", "P", {{"a", "A", true}}, [](const MCPPrompt::Values& v) { return v.at("a"); }}};
        // Echoes the arguments, so whatever JSON a call carries is serialized again inside the
        // reply.
        c.call = [](std::string, JSONValue arguments, MCPToolReply reply) {
            reply(MCPToolResult::text(arguments.serialized()));
        };
        return c;
    }();
    return instance;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const HTTPParseOutcome outcome = parseHTTPRequest(bytes, 1 << 20);
    std::string_view body = bytes;
    if (outcome.status == HTTPParseStatus::Complete) {
        (void)MCPHTTPServer::refusal(outcome.request, "token");
        (void)outcome.request.bearerToken();
        body = outcome.request.body;
    }
    JSONValue message;
    try {
        message = JSONValue::parse(body);
    } catch (const JsonParseError&) {
        // Refused text ends the run normally; an exception of another type would escape and stop
        // the fuzzer.
        return 0;
    }
    // The reply may be empty; one that comes is serialized to exercise that step too.
    core().handle(message, [](std::optional<JSONValue> reply) {
        if (reply)
            (void)reply->serialized();
    });
    return 0;
}
