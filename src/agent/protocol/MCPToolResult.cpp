/*
 * Builds the content items of a tool's answer and reads their text back: the factories share
 * textItem, whose string under "text" is what joinedText looks for, so an image item adds nothing
 * to the joined text.
 */
#include "agent/protocol/MCPToolResult.h"

#include "platform/core/Base64.h"

namespace mirovan {
namespace {

JSONValue textItem(std::string text) {
    return JSONValue::Object{{"type", "text"}, {"text", std::move(text)}};
}

}  // namespace

MCPToolResult MCPToolResult::text(std::string message) {
    return {{textItem(std::move(message))}, false};
}

MCPToolResult MCPToolResult::error(std::string message) {
    return {{textItem(std::move(message))}, true};
}

MCPToolResult MCPToolResult::image(std::string_view data, std::string mimeType,
                                   std::optional<std::string> note) {
    MCPToolResult result;
    if (note)
        result.content.push_back(textItem(std::move(*note)));
    result.content.push_back(JSONValue::Object{
        {"type", "image"}, {"data", base64Encode(data)}, {"mimeType", std::move(mimeType)}});
    return result;
}

std::string MCPToolResult::joinedText() const {
    std::string joined;
    bool first = true;
    for (const JSONValue& item : content) {
        const JSONValue* text = item["text"];
        if (!text || !text->asString())
            continue;
        // Tests `first`, not joined.empty(), so an empty leading text keeps its line: "" and "b"
        // give "\nb".
        if (!first)
            joined += '\n';
        joined += *text->asString();
        first = false;
    }
    return joined;
}

}  // namespace mirovan
