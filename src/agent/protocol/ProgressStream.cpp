/*
 * Recognizes tool calls that ask for progress and frames the messages streamed back to them. The
 * token from progressTokenOf goes unchanged into each notification. On the wire the head comes
 * first, then one chunk per message, then progressStreamEnd.
 */
#include "agent/protocol/ProgressStream.h"

#include <fmt/format.h>

namespace mirovan {

std::optional<JSONValue> progressTokenOf(const JSONValue& message) {
    const JSONValue* method = message["method"];
    const JSONValue* id = message["id"];
    // A call without an id is a notification, so there is no reply to stream.
    if (!method || !method->asString() || *method->asString() != "tools/call" || !id || id->isNull())
        return std::nullopt;
    const JSONValue* params = message["params"];
    const JSONValue* meta = params ? (*params)["_meta"] : nullptr;
    const JSONValue* token = meta ? (*meta)["progressToken"] : nullptr;
    if (!token || (!token->asString() && !token->asNumber()))
        return std::nullopt;
    return *token;
}

JSONValue progressNotification(const JSONValue& token, int count) {
    JSONValue::Object params{{"progressToken", token},
                             {"progress", static_cast<double>(count)},
                             {"message", std::string("Still working")}};
    return JSONValue::Object{
        {"jsonrpc", std::string("2.0")}, {"method", std::string("notifications/progress")}, {"params", params}};
}

std::string progressStreamHead() {
    return "HTTP/1.1 200 OK\r\n"
           "Content-Type: text/event-stream\r\n"
           "Cache-Control: no-cache\r\n"
           "Transfer-Encoding: chunked\r\n"
           "Connection: close\r\n\r\n";
}

std::string progressStreamChunk(std::string_view serializedMessage) {
    const std::string event = fmt::format("event: message\ndata: {}\n\n", serializedMessage);
    // The size is hexadecimal and leaves out the closing CRLF: the message {} makes a 25-byte
    // event, announced as 19.
    return fmt::format("{:x}\r\n{}\r\n", event.size(), event);
}

}  // namespace mirovan
