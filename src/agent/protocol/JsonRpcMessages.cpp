#include "agent/protocol/JsonRpcMessages.h"

namespace mirovan {

JSONValue jsonRPCResult(const JSONValue& id, JSONValue result) {
    // Moved in rather than listed: an initializer list would copy the whole result, and a
    // result can be a large catalogue or an image.
    JSONValue::Object message{{"jsonrpc", "2.0"}, {"id", id}};
    message.emplace("result", std::move(result));
    return message;
}

JSONValue jsonRPCError(const JSONValue& id, JSONRPCErrorCode code, std::string message) {
    JSONValue error = JSONValue::Object{{"code", static_cast<int>(code)}, {"message", std::move(message)}};
    return JSONValue::Object{{"jsonrpc", "2.0"}, {"id", id}, {"error", std::move(error)}};
}

}  // namespace mirovan
