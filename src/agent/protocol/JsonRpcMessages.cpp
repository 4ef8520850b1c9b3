#include "agent/protocol/JsonRpcMessages.h"

namespace mirovan {

JSONValue jsonRPCResult(const JSONValue& id, JSONValue result) {
    return JSONValue::Object{{"jsonrpc", "2.0"}, {"id", id}, {"result", std::move(result)}};
}

JSONValue jsonRPCError(const JSONValue& id, JSONRPCErrorCode code, std::string message) {
    JSONValue error = JSONValue::Object{{"code", static_cast<int>(code)}, {"message", std::move(message)}};
    return JSONValue::Object{{"jsonrpc", "2.0"}, {"id", id}, {"error", std::move(error)}};
}

}  // namespace mirovan
