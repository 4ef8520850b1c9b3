/*
 * Routes a tool call by name to its handler and passes the result to the caller's reply. call()
 * starts a detached task on the main executor, and callOnMain() runs read-only tools directly
 * while the others go through m_gate. Both paths end in dispatchStoppable(), which runs the
 * handler as a task of its own and waits for its answer. The handles kept in m_running let
 * cancelCalls() reach the handlers under way.
 */
#include "agent/server/MirovanMCPTools.h"

#include <algorithm>
#include <array>

#include "agent/server/AgentTexts.h"
#include "platform/core/Completion.h"

namespace mirovan {
namespace {

// Tools named here skip m_gate and may overlap a call that changes something, so add only tools
// that change nothing.
constexpr std::array<std::string_view, 7> kReadOnlyTools = {
    "status", "screenshot", "ui_elements", "scenes", "music_prompt", "music_grid", "export_status"};

Task<MCPToolResult> notAvailableYet(std::string name) {
    co_return MCPToolResult::error("The " + name +
                                   " tool is not available yet in this version of Mirovan. Tell the user it "
                                   "cannot be done from here for now.");
}

Task<MCPToolResult> unknownTool(std::string name) { co_return MCPToolResult::error("Unknown tool " + name); }

bool inCatalogue(std::string_view name) {
    const auto& tools = allAgentTools();
    return std::any_of(tools.begin(), tools.end(), [&](const MCPTool& tool) { return tool.name == name; });
}

Task<void> serveCall(std::weak_ptr<MirovanMCPTools> weakTools, std::string name, JSONValue arguments,
                     MCPToolReply reply) {
    // The locked pointer keeps the tools alive across the co_await below, even if their owner lets
    // go meanwhile.
    const auto tools = weakTools.lock();
    if (!tools) {
        reply(MCPToolResult::error("Mirovan is shutting down. Try again once it has restarted."));
        co_return;
    }
    MCPToolResult result = co_await tools->callOnMain(std::move(name), std::move(arguments));
    reply(std::move(result));
}

Task<void> deliver(Task<MCPToolResult> call, Completion<MCPToolResult> answered) {
    try {
        // A handler that answers a stop (a wait ends early and says so) is heard.
        answered.setValue(co_await throughCancel(std::move(call)));
    } catch (...) {
        // Passes a handler's exception on to the waiter in dispatchStoppable(), which would
        // otherwise get no answer.
        answered.setException(std::current_exception());
    }
}

}  // namespace

MirovanMCPTools::MirovanMCPTools(MainExecutor& main, AgentUsageReporter reportUsage)
    : m_main(main), m_reportUsage(std::move(reportUsage)), m_gate(main) {
    // Every catalogue tool starts with a placeholder, so one without a real handler answers that
    // it is not available yet rather than as unknown.
    for (const MCPTool& tool : allAgentTools())
        m_handlers.emplace(tool.name, [name = tool.name](JSONValue) { return notAvailableYet(name); });
}

bool MirovanMCPTools::isReadOnly(std::string_view toolName) {
    return std::find(kReadOnlyTools.begin(), kReadOnlyTools.end(), toolName) != kReadOnlyTools.end();
}

void MirovanMCPTools::call(std::string name, JSONValue arguments, MCPToolReply reply) {
    // weak_from_this() needs the object to be owned by a shared_ptr; otherwise the lock in
    // serveCall fails and each call is answered as if shutting down.
    spawn(m_main, serveCall(weak_from_this(), std::move(name), std::move(arguments), std::move(reply))).detach();
}

Task<MCPToolResult> MirovanMCPTools::callOnMain(std::string name, JSONValue arguments) {
    MCPToolResult result;
    if (isReadOnly(name)) {
        // The name is copied, not moved, here and in the queued pair, because the usage report
        // below still needs it.
        result = co_await dispatchStoppable(name, std::move(arguments));
    } else {
        // The queued operation owns the call through a plain pointer: g++ 12 destroys
        // non-trivial captures of a lambda handed into a coroutine twice.
        auto* call = new std::pair<std::string, JSONValue>(name, std::move(arguments));
        result = co_await m_gate.run([this, call] {
            std::unique_ptr<std::pair<std::string, JSONValue>> owned(call);
            return dispatchStoppable(std::move(owned->first), std::move(owned->second));
        });
    }
    // Names outside the catalogue are reported as "unknown", which keeps arbitrary client text out
    // of the usage events.
    if (m_reportUsage)
        m_reportUsage("mcp_tool_called",
                      {{"tool", inCatalogue(name) ? name : std::string("unknown")}, {"succeeded", !result.isError}});
    co_return result;
}

Task<MCPToolResult> MirovanMCPTools::dispatch(std::string name, JSONValue arguments) {
    const auto handler = m_handlers.find(name);
    if (handler == m_handlers.end())
        return unknownTool(std::move(name));
    return handler->second(std::move(arguments));
}

Task<MCPToolResult> MirovanMCPTools::dispatchStoppable(std::string name, JSONValue arguments) {
    Completion<MCPToolResult> answered;
    // Finished handles are swept out at each new call, so the list does not grow with every call
    // ever made.
    std::erase_if(m_running, [](const TaskHandle& handler) { return handler.isDone(); });
    m_running.push_back(spawn(m_main, deliver(dispatch(std::move(name), std::move(arguments)), answered)));
    co_return co_await answered.wait();
}

void MirovanMCPTools::cancelCalls() {
    // Cancelling only asks the handlers to stop; their handles stay listed until a later call
    // finds them done.
    for (TaskHandle& handler : m_running)
        handler.cancel();
}

void MirovanMCPTools::setHandler(std::string_view toolName, Handler handler) {
    // Replaces the placeholder or an earlier handler; a name not in the map is added and becomes
    // callable.
    m_handlers.insert_or_assign(std::string(toolName), std::move(handler));
}

}  // namespace mirovan
