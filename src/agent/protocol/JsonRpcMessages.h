#pragma once

#include <string>

#include "platform/core/JSONValue.h"

namespace mirovan {

// The only JSON-RPC error codes the agent server answers.
enum class JSONRPCErrorCode : int {
    InvalidRequest = -32600,
    MethodNotFound = -32601,
    InvalidParams = -32602,
};

// {"jsonrpc": "2.0", "id": id, "result": result}; the id is echoed whatever its type.
JSONValue jsonRPCResult(const JSONValue& id, JSONValue result);
// {"jsonrpc": "2.0", "id": id, "error": {"code": code, "message": message}}
JSONValue jsonRPCError(const JSONValue& id, JSONRPCErrorCode code, std::string message);

}  // namespace mirovan
