#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "agent/protocol/MCPServerCore.h"
#include "agent/server/AgentUsage.h"
#include "agent/server/FrameSignature.h"
#include "agent/server/TakeStep.h"
#include "platform/core/MainExecutor.h"
#include "platform/core/SerialGate.h"
#include "platform/core/Task.h"

namespace mirovan {

// Owns the tool handlers and the state they share, and runs every tool call on the main
// thread: read-only tools at once, every other tool behind the one before it. Made once
// by the controller and kept across restarts of the server, so a rehearsal and the
// chosen app survive them.
class MirovanMCPTools : public std::enable_shared_from_this<MirovanMCPTools> {
public:
    // A tool's handler, run on the main thread; it takes its arguments by value because
    // its task runs after the caller has returned. It answers every failure with an error
    // result; it never throws.
    using Handler = std::function<Task<MCPToolResult>(JSONValue arguments)>;

    MirovanMCPTools(MainExecutor& main, AgentUsageReporter reportUsage);

    // The tools that bypass the gate.
    static bool isReadOnly(std::string_view toolName);

    // Safe from any thread: hops to the main thread, runs the tool there and hands the
    // result to `reply` on the main thread. Holds this object weakly while hopping.
    void call(std::string name, JSONValue arguments, MCPToolReply reply);
    // The same, on the main thread, as a task.
    Task<MCPToolResult> callOnMain(std::string name, JSONValue arguments);
    // Runs the handler of the named tool (main thread).
    Task<MCPToolResult> dispatch(std::string name, JSONValue arguments);
    // Stops every handler still running, for the program's end: their blocking work sees
    // the stop and ends early (an import removes its bundle). A handler that ends on the
    // stop answers nothing; one that answers it (a wait) is heard.
    void cancelCalls();

    // Installs the handler of a catalogue tool; subsystems add theirs as they arrive.
    // Until then a tool answers that it is not available yet.
    void setHandler(std::string_view toolName, Handler handler);

    // Shared state of the rehearsal tools (main thread only).
    std::vector<TakeStep> takeSteps;
    bool isRehearsing = false;
    std::optional<FrameSignature> rehearsalStart;
    std::optional<std::string> targetApp;

private:
    MainExecutor& m_main;
    AgentUsageReporter m_reportUsage;
    SerialGate m_gate;
    // The handler as a task of its own, so that cancelCalls reaches it in the gate too.
    Task<MCPToolResult> dispatchStoppable(std::string name, JSONValue arguments);

    std::map<std::string, Handler, std::less<>> m_handlers;
    std::vector<TaskHandle> m_running;  // the handlers started; ended ones dropped as new ones start
};

}  // namespace mirovan
