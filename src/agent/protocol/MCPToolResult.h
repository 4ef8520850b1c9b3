#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/core/JSONValue.h"

namespace mirovan {

// What a tool answers. Failures are results too (isError set, one text item saying what
// the agent should do next); a tool never fails the JSON-RPC request itself.
struct MCPToolResult {
    JSONValue::Array content;
    bool isError = false;

    static MCPToolResult text(std::string message);
    static MCPToolResult error(std::string message);
    // `data` is the raw image bytes; they travel as standard base64.
    static MCPToolResult image(std::string_view data, std::string mimeType,
                               std::optional<std::string> note = std::nullopt);

    // The texts of all text items, in order, joined by line feeds.
    std::string joinedText() const;

    friend bool operator==(const MCPToolResult&, const MCPToolResult&) = default;
};

}  // namespace mirovan
