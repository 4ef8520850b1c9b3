/*
 * Checks how tool calls are scheduled, answered and counted. Calls that act on the phone pass a
 * gate one at a time, while read-only ones go around it. Handlers are coroutines that a test holds
 * open and releases in a chosen order, and one log collects starts, ends and replies so that the
 * interleaving can be compared.
 */
#include "agent/server/MirovanMCPTools.h"

#include <gtest/gtest.h>

#include "agent/server/ToolArguments.h"
#include "platform/core/Completion.h"
#include "platform/core/ManualExecutor.h"

namespace mirovan {
namespace {

// A handler that logs its start and finishes when the test releases it.
Task<MCPToolResult> heldTool(std::vector<std::string>* log, std::string name, Completion<void> release) {
    // The name and the completion are taken by value because the coroutine outlives the call that
    // created it. The log is a plain pointer and must last until the handler ends.
    log->push_back("start " + name);
    co_await release.wait();
    log->push_back("end " + name);
    co_return MCPToolResult::text(name + " done");
}

// Fails by returning an error result, not by throwing, and without ever waiting.
Task<MCPToolResult> failingTool() { co_return MCPToolResult::error("No phone is connected."); }

struct ToolsFixture : ::testing::Test {
    ManualExecutor main;
    std::vector<std::pair<std::string, AgentUsageProperties>> usage;
    std::shared_ptr<MirovanMCPTools> tools = std::make_shared<MirovanMCPTools>(
        main, [this](std::string_view event, const AgentUsageProperties& p) { usage.emplace_back(event, p); });
    std::vector<std::string> log;

    // Calls from "another thread" the way the server does and collects the replies.
    std::map<std::string, MCPToolResult> replies;
    // The tag identifies the call rather than the tool, so two calls of "tap" keep separate
    // replies. Each reply must arrive on the main thread.
    void send(const std::string& tag, std::string tool, JSONValue arguments = JSONValue::Object{}) {
        tools->call(std::move(tool), std::move(arguments), [this, tag](MCPToolResult r) {
            EXPECT_TRUE(main.isMainThread());
            log.push_back("reply " + tag);
            replies[tag] = std::move(r);
        });
    }
};

TEST_F(ToolsFixture, GatedToolsRunOneAfterAnotherWhileReadOnlyOnesAnswerAtOnce) {
    Completion<void> releaseFirst, releaseSecond, releaseStatus;
    tools->setHandler("tap", [&](JSONValue args) {
        // Both calls share one handler, so x tells them apart. It is dereferenced unchecked and
        // must be present.
        const bool first = *numberArgument(args, "x") == 1;
        return heldTool(&log, first ? "tap1" : "tap2", first ? releaseFirst : releaseSecond);
    });
    tools->setHandler("status", [&](JSONValue) { return heldTool(&log, "status", releaseStatus); });
    send("a", "tap", JSONValue::parse(R"({"x":1})"));
    send("b", "tap", JSONValue::parse(R"({"x":2})"));
    send("s", "status");
    main.runUntilIdle();
    // Which of the two starts first doesn't matter, so sorting removes the order. What counts is
    // that "start tap2" is absent.
    std::sort(log.begin(), log.end());
    EXPECT_EQ(log, (std::vector<std::string>{"start status", "start tap1"}));

    releaseStatus.setValue();
    main.runUntilIdle();
    EXPECT_EQ(log.back(), "reply s") << "status answered while the first tap still waits";

    releaseSecond.setValue();  // released early: it must still wait for the first tap
    main.runUntilIdle();
    EXPECT_EQ(std::count(log.begin(), log.end(), "start tap2"), 0);

    releaseFirst.setValue();
    main.runUntilIdle();
    // The second tap starts after the reply to the first, not merely after its handler ended. The
    // first two entries are in the order left by the sort above.
    EXPECT_EQ(log, (std::vector<std::string>{"start status", "start tap1", "end status", "reply s", "end tap1",
                                             "reply a", "start tap2", "end tap2", "reply b"}));
    EXPECT_EQ(replies["b"].joinedText(), "tap2 done");
}

TEST_F(ToolsFixture, AFailedGatedCallReleasesTheGateAndIsReported) {
    tools->setHandler("tap", [](JSONValue) { return failingTool(); });
    send("a", "tap");
    // "swipe" is in the catalogue but has no handler here, so it gets the "not available yet"
    // answer. Getting it at all shows that the failed tap let the next call through.
    send("b", "swipe");
    main.runUntilIdle();
    ASSERT_EQ(replies.size(), 2u);
    EXPECT_TRUE(replies["a"].isError);
    EXPECT_EQ(replies["b"].joinedText(),
              "The swipe tool is not available yet in this version of Mirovan. Tell the user it cannot be done "
              "from here for now.");
    ASSERT_EQ(usage.size(), 2u);
    EXPECT_EQ(usage[0].first, "mcp_tool_called");
    EXPECT_EQ(usage[0].second, (AgentUsageProperties{{"tool", std::string("tap")}, {"succeeded", false}}));
}

TEST_F(ToolsFixture, NamesOutsideTheCatalogueAreReportedAsUnknown) {
    send("x", "no_such_tool");
    main.runUntilIdle();
    EXPECT_EQ(replies["x"].joinedText(), "Unknown tool no_such_tool");
    ASSERT_EQ(usage.size(), 1u);
    // The reply repeats the name that was sent, but the usage event replaces it with "unknown", so
    // arbitrary text from a client stays out of the usage data.
    EXPECT_EQ(usage[0].second.at("tool"), AgentUsageValue(std::string("unknown")));
}

TEST_F(ToolsFixture, ACallAfterTheToolsAreGoneStillGetsAnAnswer) {
    MCPToolResult answer;
    tools->call("status", JSONValue::Object{}, [&](MCPToolResult r) { answer = std::move(r); });
    // Drops the fixture's reference before the main executor has been pumped. The callback must
    // still run, or the client would be left waiting for a reply.
    tools.reset();
    main.runUntilIdle();
    EXPECT_TRUE(answer.isError);
}

}  // namespace
}  // namespace mirovan
