#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/core/JSONValue.h"

namespace mirovan {

// Progress of a long tool call, as an event stream inside a chunked HTTP response.

// The progress token of a tool call that asks for progress; none for any other message.
std::optional<JSONValue> progressTokenOf(const JSONValue& message);

// The notification that the call with `token` is still running; `count` grows by one
// with each, as progress must only increase.
JSONValue progressNotification(const JSONValue& token, int count);

// The response head that begins the stream.
std::string progressStreamHead();
// One serialized message as an event, in a chunk of its own.
std::string progressStreamChunk(std::string_view serializedMessage);
// The chunk that ends the response.
inline constexpr std::string_view progressStreamEnd = "0\r\n\r\n";

}  // namespace mirovan
