/*
 * Answers one parsed JSON-RPC message at a time from the core's own lists of prompts and tools. A
 * message is first checked for shape, then sorted into notification or request, and a request is
 * then matched by method name. All answers go out through the reply callback: most of them before
 * handle returns, but a tool call's only when the call function delivers its result, which may be
 * later and on another thread. Protocol mistakes become JSON-RPC errors, while a tool's own
 * failure travels inside a normal result as "isError".
 */
#include "agent/protocol/MCPServerCore.h"

#include <algorithm>

#include "agent/protocol/JsonRpcMessages.h"

namespace mirovan {
namespace {

// Echoes the client's version when it is in the supported list; a missing, non-string or unknown
// one gets the latest, so initialize never fails over the version.
std::string negotiatedVersion(const JSONValue* params) {
    const JSONValue* requested = params ? (*params)["protocolVersion"] : nullptr;
    const std::string* text = requested ? requested->asString() : nullptr;
    if (text && std::find(supportedProtocolVersions.begin(), supportedProtocolVersions.end(),
                          *text) != supportedProtocolVersions.end())
        return *text;
    return std::string(latestProtocolVersion);
}

// Null stands for a missing object, a missing member and a non-string member alike. The pointer
// leads into the object, so it must not outlive it.
const std::string* stringMember(const JSONValue* object, std::string_view key) {
    const JSONValue* member = object ? (*object)[key] : nullptr;
    return member ? member->asString() : nullptr;
}

}  // namespace

void MCPServerCore::handle(const JSONValue& message, MCPMessageReply reply) const {
    const JSONValue* method = message["method"];
    const JSONValue::Object* object = message.asObject();
    // An empty object or a non-string method ends here too. The error carries the message's id if
    // it has one, else a default JSONValue.
    if (!object || object->empty() || !method || !method->asString()) {
        const JSONValue* id = message["id"];
        reply(jsonRPCError(id ? *id : JSONValue(), JSONRPCErrorCode::InvalidRequest, "Invalid request"));
        return;
    }
    const JSONValue* idMember = message["id"];
    // An explicit null id counts as no id, so even a "tools/call" sent that way is not run; the
    // HTTP server turns the empty reply into 202.
    if (!idMember || idMember->isNull()) {
        reply(std::nullopt);  // a notification: nothing runs, nothing is answered
        return;
    }
    // Copied because a tool's reply may come after the caller's message is gone.
    const JSONValue id = *idMember;
    const std::string& name = *method->asString();
    const JSONValue* params = message["params"];

    if (name == "initialize") {
        JSONValue capabilities = JSONValue::Object{
            {"tools", JSONValue::Object{{"listChanged", false}}},
            {"prompts", JSONValue::Object{{"listChanged", false}}}};
        reply(jsonRPCResult(id, JSONValue::Object{
                                    {"protocolVersion", negotiatedVersion(params)},
                                    {"capabilities", std::move(capabilities)},
                                    {"serverInfo", JSONValue::Object{{"name", this->name},
                                                                     {"version", version}}},
                                    {"instructions", instructions}}));
    } else if (name == "ping") {
        reply(jsonRPCResult(id, JSONValue::Object{}));
    } else if (name == "prompts/list") {
        JSONValue::Array list;
        for (const MCPPrompt& prompt : prompts) {
            JSONValue::Array arguments;
            for (const MCPPrompt::Argument& argument : prompt.arguments)
                arguments.push_back(JSONValue::Object{{"name", argument.name},
                                                      {"description", argument.description},
                                                      {"required", argument.isRequired}});
            list.push_back(JSONValue::Object{{"name", prompt.name},
                                             {"description", prompt.description},
                                             {"arguments", std::move(arguments)}});
        }
        reply(jsonRPCResult(id, JSONValue::Object{{"prompts", std::move(list)}}));
    } else if (name == "prompts/get") {
        const std::string* promptName = stringMember(params, "name");
        // A missing name takes the same path as an unknown one. Past the check below, params
        // cannot be null, since the name was read from it.
        const auto prompt = promptName ? std::find_if(prompts.begin(), prompts.end(),
                                                      [&](const MCPPrompt& p) { return p.name == *promptName; })
                                       : prompts.end();
        if (prompt == prompts.end()) {
            reply(jsonRPCError(id, JSONRPCErrorCode::InvalidParams, "Unknown prompt"));
            return;
        }
        MCPPrompt::Values values;
        const JSONValue* given = (*params)["arguments"];
        if (const JSONValue::Object* members = given ? given->asObject() : nullptr) {
            // Non-string values are dropped, so a required argument sent as 5 is reported below as
            // missing.
            for (const auto& [key, value] : *members)
                if (const std::string* text = value.asString())
                    values.emplace(key, *text);
        }
        // An empty string does not satisfy a required argument. Optional ones may be absent from
        // the values, so render has to cope with that.
        for (const MCPPrompt::Argument& argument : prompt->arguments) {
            const auto found = values.find(argument.name);
            if (argument.isRequired && (found == values.end() || found->second.empty())) {
                reply(jsonRPCError(id, JSONRPCErrorCode::InvalidParams, "Missing argument: " + argument.name));
                return;
            }
        }
        JSONValue message = JSONValue::Object{
            {"role", "user"},
            {"content", JSONValue::Object{{"type", "text"}, {"text", prompt->render(values)}}}};
        reply(jsonRPCResult(id, JSONValue::Object{{"description", prompt->description},
                                                  {"messages", JSONValue::Array{std::move(message)}}}));
    } else if (name == "tools/list") {
        JSONValue::Array list;
        list.reserve(tools.size());
        for (const MCPTool& tool : tools) {
            JSONValue::Object entry{{"name", tool.name}, {"description", tool.description}};
            entry.emplace("inputSchema", tool.inputSchema);  // one copy; a listed member is copied twice
            list.push_back(std::move(entry));
        }
        JSONValue::Object result;
        result.emplace("tools", std::move(list));
        reply(jsonRPCResult(id, std::move(result)));
    } else if (name == "tools/call") {
        const std::string* toolName = stringMember(params, "name");
        if (!toolName) {
            reply(jsonRPCError(id, JSONRPCErrorCode::InvalidParams, "Missing tool name"));
            return;
        }
        // Checked here so that call only receives names from the tools list.
        const bool known = std::any_of(tools.begin(), tools.end(),
                                       [&](const MCPTool& tool) { return tool.name == *toolName; });
        if (!known) {
            reply(jsonRPCError(id, JSONRPCErrorCode::InvalidParams, "Unknown tool: " + *toolName));
            return;
        }
        // Absent arguments become an empty object; a value that is present is passed on unchecked,
        // whatever its type.
        const JSONValue* arguments = (*params)["arguments"];
        // The callback owns the id and the reply and captures neither this nor the message, so it
        // can run after handle has returned. The reply is moved from here on and must not be used
        // again in this branch.
        call(*toolName, arguments ? *arguments : JSONValue(JSONValue::Object{}),
             [id, reply = std::move(reply)](MCPToolResult result) {
                 JSONValue::Object answer{{"isError", result.isError}};
                 answer.emplace("content", std::move(result.content));  // images are large: moved, not copied
                 reply(jsonRPCResult(id, std::move(answer)));
             });
    } else {
        reply(jsonRPCError(id, JSONRPCErrorCode::MethodNotFound, "Method not found: " + name));
    }
}

}  // namespace mirovan
