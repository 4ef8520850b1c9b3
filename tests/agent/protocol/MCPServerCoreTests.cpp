/*
 * Feeds JSON-RPC messages straight into the protocol core, without HTTP, and checks the replies it
 * hands back. The fixture sets up two tools and one prompt; its tool callback records what it was
 * called with and replies at once, so a test can see both the answer and whether a tool ran.
 * Messages go in as JSON text through one helper, which also checks that the reply callback fires
 * exactly once. The last test stands apart and covers the builders for tool results.
 */
#include "agent/protocol/MCPServerCore.h"

#include <gtest/gtest.h>

#include "agent/protocol/MCPSchema.h"

namespace mirovan {
namespace {

// Holds a core and the log of tool calls it made. Tests read `calls` to show that refused messages
// ran nothing.
struct CoreFixture : ::testing::Test {
    std::vector<std::pair<std::string, JSONValue>> calls;
    MCPServerCore core;

    CoreFixture() {
        core.name = "mirovan";
        core.version = "2.3";
        core.instructions = "Use the tools.";
        // `x` is listed as required in the schema, and `tap` comes before `status`, which is not
        // alphabetical order, so the list test can tell whether registration order is kept.
        core.tools = {{"tap", "Tap it.", objectSchema({{"x", schemaProperty("number", "X")}}, {"x"})},
                      {"status", "State.", objectSchema({})}};
        core.prompts = {{"demo",
                         "A demo",
                         {{"scenario", "What", true}, {"format", "Which", false}},
                         [](const MCPPrompt::Values& v) {
                             // `at("scenario")` throws if the value is absent, so rendering
                             // depends on the core refusing a prompt whose required argument is
                             // missing. The optional `format` is therefore looked up with `count`
                             // first.
                             return "S=" + v.at("scenario") + (v.count("format") ? " F=" + v.at("format") : "");
                         }}};
        // Logs the name and arguments before replying. `tap` always fails and `status` always
        // succeeds, which gives the tests both kinds of result.
        core.call = [this](std::string name, JSONValue arguments, MCPToolReply reply) {
            calls.emplace_back(name, arguments);
            reply(name == "tap" ? MCPToolResult::error("No phone.") : MCPToolResult::text("ok"));
        };
    }

    // Sends one message (JSON text) and returns the reply, or null JSON for "no reply".
    std::optional<JSONValue> send(std::string_view text) {
        std::optional<JSONValue> answer;
        int replies = 0;
        // The answer is read as soon as `handle` returns, so the reply has to come during the
        // call; the fixture's tools see to that. A notification calls back too, with an empty
        // optional, and so still counts as one reply.
        core.handle(JSONValue::parse(text), [&](std::optional<JSONValue> reply) {
            ++replies;
            answer = std::move(reply);
        });
        EXPECT_EQ(replies, 1);
        return answer;
    }

    // Gives the error's code and message, or `{0, "no error"}` when there is no reply or no error
    // in it, so a comparison fails with readable text instead of following a null pointer.
    static std::pair<double, std::string> errorOf(const std::optional<JSONValue>& reply) {
        const JSONValue* error = reply ? (*reply)["error"] : nullptr;
        if (!error)
            return {0, "no error"};
        return {*(*error)["code"]->asNumber(), *(*error)["message"]->asString()};
    }
};

TEST_F(CoreFixture, PingEchoesTheIdWhateverItsType) {
    // A number, a string and even an object must come back unchanged, as the id is the caller's
    // own and is not interpreted.
    for (const char* id : {"7", "\"seven\"", "{\"a\":[1]}"}) {
        const auto reply = send(std::string(R"({"jsonrpc":"2.0","method":"ping","id":)") + id + "}");
        ASSERT_TRUE(reply);
        EXPECT_EQ(*(*reply)["id"], JSONValue::parse(id));
        EXPECT_EQ(*(*reply)["result"], JSONValue(JSONValue::Object{}));
        EXPECT_EQ(*(*reply)["jsonrpc"], JSONValue("2.0"));
    }
}

TEST_F(CoreFixture, NotificationsGetNoReplyAndRunNothing) {
    // An id of null counts as no id. The lines below show that a tool call without an id is not
    // run and that an unknown method without one raises no error.
    EXPECT_FALSE(send(R"({"method":"ping","id":null})"));
    EXPECT_FALSE(send(R"({"method":"tools/call","params":{"name":"tap"}})"));
    EXPECT_FALSE(send(R"({"method":"no/such"})"));
    EXPECT_TRUE(calls.empty());
}

TEST_F(CoreFixture, MalformedMessagesAreInvalidRequests) {
    struct Case {
        const char* message;
        JSONValue id;
    };
    // The error repeats the id if the message has one, and uses null otherwise. The batch is
    // refused as a whole with a single reply, although both of its entries would be valid alone.
    const Case cases[] = {
        {R"({"id":3})", 3},
        {"5", nullptr},
        {"{}", nullptr},
        {R"({"method":4,"id":"a"})", "a"},
        {R"([{"method":"tools/call","id":1,"params":{"name":"tap"}},{"method":"ping","id":2}])", nullptr},
    };
    for (const Case& c : cases) {
        const auto reply = send(c.message);
        ASSERT_TRUE(reply) << c.message;
        EXPECT_EQ(*(*reply)["id"], c.id) << c.message;
        EXPECT_EQ(errorOf(reply), std::make_pair(-32600.0, std::string("Invalid request"))) << c.message;
        EXPECT_EQ((*(*reply)["error"]).asObject()->size(), 2u) << "no data member";
    }
    EXPECT_TRUE(calls.empty()) << "a batch runs nothing";
}

TEST_F(CoreFixture, InitializeNegotiatesTheVersionAndReportsTheServer) {
    // A version the core knows is repeated back. An unknown one, a number in place of text, or
    // params of null all get 2025-06-18, so the client is offered a version and not an error.
    const std::pair<const char*, const char*> cases[] = {
        {R"({"protocolVersion":"2024-11-05"})", "2024-11-05"},
        {R"({"protocolVersion":"2025-03-26"})", "2025-03-26"},
        {R"({"protocolVersion":"2030-01-01"})", "2025-06-18"},
        {R"({"protocolVersion":20250618})", "2025-06-18"},
        {"null", "2025-06-18"},
    };
    for (const auto& [params, expected] : cases) {
        const auto reply = send(std::string(R"({"method":"initialize","id":1,"params":)") + params + "}");
        const JSONValue& result = *(*reply)["result"];
        EXPECT_EQ(*result["protocolVersion"], JSONValue(expected)) << params;
        EXPECT_EQ(*result["serverInfo"], JSONValue::parse(R"({"name":"mirovan","version":"2.3"})"));
        EXPECT_EQ(*result["instructions"], JSONValue("Use the tools."));
        EXPECT_EQ(*result["capabilities"],
                  JSONValue::parse(R"({"tools":{"listChanged":false},"prompts":{"listChanged":false}})"));
    }
}

TEST_F(CoreFixture, MethodsAreCaseSensitive) {
    EXPECT_EQ(errorOf(send(R"({"method":"Ping","id":1})")),
              std::make_pair(-32601.0, std::string("Method not found: Ping")));
}

TEST_F(CoreFixture, ListsToolsAndPromptsInOrder) {
    // The cursor has no effect: the full list comes back in one reply.
    const auto tools = send(R"({"method":"tools/list","id":1,"params":{"cursor":"x"}})");
    EXPECT_EQ(*(*tools)["result"], JSONValue::parse(R"({"tools":[
        {"name":"tap","description":"Tap it.","inputSchema":{"type":"object",
            "properties":{"x":{"type":"number","description":"X"}},"required":["x"]}},
        {"name":"status","description":"State.","inputSchema":{"type":"object","properties":{},"required":[]}}]})"));
    const auto prompts = send(R"({"method":"prompts/list","id":2})");
    EXPECT_EQ(*(*prompts)["result"], JSONValue::parse(R"({"prompts":[{"name":"demo","description":"A demo",
        "arguments":[{"name":"scenario","description":"What","required":true},
                     {"name":"format","description":"Which","required":false}]}]})"));
}

TEST_F(CoreFixture, ToolCallsPassArgumentsAsCarried) {
    const auto reply = send(R"({"method":"tools/call","id":9,"params":{"name":"tap","arguments":{"x":3,"extra":true}}})");
    // A tool that fails still produces a result, marked by `isError`; JSON-RPC errors are kept for
    // calls that never reached a tool.
    EXPECT_EQ(*(*reply)["result"],
              JSONValue::parse(R"({"content":[{"type":"text","text":"No phone."}],"isError":true})"));
    send(R"({"method":"tools/call","id":10,"params":{"name":"status"}})");
    send(R"({"method":"tools/call","id":11,"params":{"name":"status","arguments":null}})");
    ASSERT_EQ(calls.size(), 3u);
    // `extra` is not in the tool's schema, yet it is passed on. Left-out arguments arrive as an
    // empty object, but an explicit null stays null, so a tool has to cope with both.
    EXPECT_EQ(calls[0].second, JSONValue::parse(R"({"x":3,"extra":true})"));
    EXPECT_EQ(calls[1].second, JSONValue(JSONValue::Object{}));
    EXPECT_EQ(calls[2].second, JSONValue());
}

TEST_F(CoreFixture, ToolCallErrorsNeverReachTheTool) {
    // Tool names are matched with regard to case. A name that is not text is treated like a
    // missing one, as are missing params.
    EXPECT_EQ(errorOf(send(R"({"method":"tools/call","id":1,"params":{"name":"Tap"}})")),
              std::make_pair(-32602.0, std::string("Unknown tool: Tap")));
    EXPECT_EQ(errorOf(send(R"({"method":"tools/call","id":1,"params":{"name":5}})")),
              std::make_pair(-32602.0, std::string("Missing tool name")));
    EXPECT_EQ(errorOf(send(R"({"method":"tools/call","id":1})")),
              std::make_pair(-32602.0, std::string("Missing tool name")));
    EXPECT_TRUE(calls.empty());
}

TEST_F(CoreFixture, PromptsGetRendersWithTextArgumentsOnly) {
    const auto reply =
        send(R"({"method":"prompts/get","id":1,"params":{"name":"demo","arguments":{"scenario":"Go","format":16}}})");
    EXPECT_EQ(*(*reply)["result"], JSONValue::parse(R"({"description":"A demo","messages":[
        {"role":"user","content":{"type":"text","text":"S=Go"}}]})"));

    // A required argument that is empty or not text counts as missing. An absent prompt name gives
    // the same message as an unknown one.
    const std::pair<const char*, const char*> failures[] = {
        {R"({"name":"demo","arguments":{"scenario":""}})", "Missing argument: scenario"},
        {R"({"name":"demo","arguments":{"scenario":7}})", "Missing argument: scenario"},
        {R"({"name":"demo"})", "Missing argument: scenario"},
        {R"({"name":"other"})", "Unknown prompt"},
        {R"({"arguments":{}})", "Unknown prompt"},
    };
    for (const auto& [params, message] : failures)
        EXPECT_EQ(errorOf(send(std::string(R"({"method":"prompts/get","id":1,"params":)") + params + "}")),
                  std::make_pair(-32602.0, std::string(message)))
            << params;
}

TEST(MCPToolResult, BuildersAndJoinedText) {
    // The three bytes 01 02 ff split into the 6-bit groups 0, 16, 11 and 63, which base64 writes
    // as `AQL/`. The byte above 127 shows that the data is handled as raw bytes, not as text.
    const MCPToolResult plain = MCPToolResult::image("\x01\x02\xff", "image/jpeg");
    ASSERT_EQ(plain.content.size(), 1u);
    EXPECT_EQ(plain.content[0], JSONValue::parse(R"({"type":"image","data":"AQL/","mimeType":"image/jpeg"})"));
    EXPECT_FALSE(plain.isError);
    EXPECT_EQ(plain.joinedText(), "");

    // With a note, the text comes first and the image second. Two bytes of data need one padding
    // character, hence `YWI=`.
    MCPToolResult noted = MCPToolResult::image("ab", "image/png", "Scaled to half.");
    ASSERT_EQ(noted.content.size(), 2u);
    EXPECT_EQ(noted.content[0], JSONValue::parse(R"({"type":"text","text":"Scaled to half."})"));
    EXPECT_EQ(*noted.content[1]["data"], JSONValue("YWI="));
    noted.content.push_back(JSONValue::parse(R"({"type":"text","text":"Second"})"));
    // Joining skips the image that lies between the two texts and puts a line break between them.
    EXPECT_EQ(noted.joinedText(), "Scaled to half.\nSecond");
    EXPECT_TRUE(MCPToolResult::error("x").isError);
}

}  // namespace
}  // namespace mirovan
