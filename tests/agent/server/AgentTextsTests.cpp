/*
 * Pins the texts an agent reads from the server: the tool catalogue with its input schemas, the
 * server instructions and the two prompts. The first tests check chosen rules and phrases, so a
 * failure names the broken rule. The last one sends list requests through a server core and
 * compares the whole answers with stored fixtures, so an intended change of wording needs new
 * fixture files as well as new expectations here.
 */
#include "agent/server/AgentTexts.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "platform/core/WholeFile.h"

namespace mirovan {
namespace {

// Searches the catalogue in order and returns a reference into it, which stays usable because the
// catalogue is one shared object. A missing name throws, so the test fails with that name instead
// of reading a tool that isn't there.
const MCPTool& tool(std::string_view name) {
    for (const MCPTool& t : allAgentTools())
        if (t.name == name)
            return t;
    throw std::runtime_error("no tool " + std::string(name));
}

// The schema must hold a "required" array made up of strings, because each lookup is dereferenced
// without a check. An empty array gives an empty list.
std::vector<std::string> requiredOf(const JSONValue& schema) {
    std::vector<std::string> names;
    for (const JSONValue& name : *schema["required"]->asArray())
        names.push_back(*name.asString());
    return names;
}

TEST(ToolCatalogue, ListsTheToolsInOrder) {
    std::vector<std::string> names;
    for (const MCPTool& t : allAgentTools())
        names.push_back(t.name);
    const std::vector<std::string> expected = {
        "status", "connect_phone", "screenshot", "ui_elements", "tap_text", "tap", "swipe", "type_text",
        "press", "app_language", "open_app", "restart_app", "wait", "wait_for", "mark", "start_rehearsal",
        "end_rehearsal", "replay_take", "start_recording", "stop_recording", "polish", "scenes", "set_zooms",
        "music_prompt", "music_grid", "add_music", "export", "export_status", "set_look", "set_captions",
        "set_masks", "open_editor", "compress", "import_video"};
    EXPECT_EQ(names, expected);
    // Compares addresses, not contents: two calls must return the same object, which the
    // references handed out by tool() rely on.
    EXPECT_EQ(&allAgentTools(), &allAgentTools()) << "built once and shared";
}

// Every schema uses only the keywords agents are promised: no enum, default or bounds.
void expectPlainSchema(const JSONValue& schema, const std::string& where) {
    const auto& object = *schema.asObject();
    // Three keys leave room for nothing beyond "type", "properties" and "required", which are all
    // read below.
    EXPECT_EQ(object.size(), 3u) << where;
    EXPECT_EQ(*schema["type"], JSONValue("object")) << where;
    for (const auto& [name, property] : *schema["properties"]->asObject()) {
        const std::string type = *property["type"]->asString();
        EXPECT_TRUE(std::set<std::string>({"string", "number", "boolean", "array"}).count(type)) << where << name;
        EXPECT_TRUE(property["description"]->asString()) << where << name;
        // An array's items must form a complete object schema of their own, so the check recurses
        // with a longer path, such as "set_masks.masks". Other properties may hold just their type
        // and description, and the count of two is what keeps out enum, default and bounds.
        if (type == "array")
            expectPlainSchema(*property["items"], where + "." + name);
        else
            EXPECT_EQ(property.asObject()->size(), 2u) << where << name;
    }
    // A required name that is missing from the properties would ask the agent for an argument the
    // schema never describes.
    for (const std::string& name : requiredOf(schema))
        EXPECT_TRUE(schema["properties"]->asObject()->count(name)) << where << " requires unknown " << name;
}

TEST(ToolCatalogue, SchemasArePlainObjects) {
    for (const MCPTool& t : allAgentTools())
        expectPlainSchema(t.inputSchema, t.name);
    // A tool without arguments still spells out empty "properties" and "required" instead of
    // leaving them out.
    EXPECT_EQ(tool("status").inputSchema, JSONValue::parse(R"({"type":"object","properties":{},"required":[]})"));
    EXPECT_TRUE(requiredOf(tool("set_look").inputSchema).empty());
    EXPECT_EQ(requiredOf(*(*tool("set_zooms").inputSchema["properties"])["zooms"]->operator[]("items")),
              (std::vector<std::string>{"first_action", "x", "y", "width", "height"}));
    EXPECT_EQ(requiredOf(tool("set_masks").inputSchema), std::vector<std::string>{"masks"});
    // The list of masks is required, yet no field inside a single mask is.
    EXPECT_TRUE(requiredOf(*(*(*tool("set_masks").inputSchema["properties"])["masks"])["items"]).empty());
}

TEST(ToolCatalogue, MotionDescriptionCountsThePresets) {
    const JSONValue& motion = *(*tool("set_look").inputSchema["properties"])["motion"];
    // The range and the names have to change together: 1-16 goes with sixteen names, of which Dusk
    // Dither is the ninth.
    EXPECT_EQ(*motion["description"],
              JSONValue("Animated background 1-16: Velvet, Peach, Lagoon, Ember, Noir, Marble, Nebula, Chrome, "
                        "Dusk Dither, Halftone, Rays, Eclipse, Aurora, Topo, Lava, Silk. Switches the background "
                        "to motion"));
}

TEST(ServerInstructions, FiveLinesWithoutATrailingLineFeed) {
    const std::string& text = agentServerInstructions();
    // 1063 characters; the three arrows are three bytes each in UTF-8.
    EXPECT_EQ(text.size(), 1063u + 10 * 2);
    // Four line feeds separate five lines. A trailing one would make five and would also break the
    // ends_with check below.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 4);
    EXPECT_TRUE(text.starts_with("Mirovan shows a phone on a stage"));
    EXPECT_TRUE(text.ends_with("so taps show touch rings."));
    EXPECT_NE(text.find("status \u2192 open_app"), std::string::npos);
}

TEST(Prompts, RecordDemoWithOnlyAScenario) {
    const std::string text = renderRecordDemo({{"scenario", "Create a habit"}});
    // The languages piece is empty here, so its place shows up as extra line feeds between the
    // scenario and step 1.
    EXPECT_TRUE(text.starts_with("Use the Mirovan tools to record a demo video of this scenario on the connected "
                                 "phone: Create a habit\n\n\n1. Call status."));
    // With no format given, the prompt has the agent ask for one. The question follows the
    // preceding sentence on the same line, so it adds no line feed.
    EXPECT_NE(text.find("stop and tell me what to fix. Before anything else, ask me which format"), std::string::npos);
    EXPECT_NE(text.find("Music direction: before composing, offer me 3-4 directions"), std::string::npos);
    EXPECT_NE(text.find("wait for my answer. Mirovan signature means: a deep sub-bass"), std::string::npos);
    EXPECT_TRUE(text.ends_with("\n9. Call export and tell me the video path, its length and anything that went wrong."));
    // Eleven in total: three stand between the scenario and step 1, which leaves eight to lead
    // into steps 2 to 9.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 3 + 7 + 1);
}

TEST(Prompts, ArgumentPiecesKeepTheTextAsGiven) {
    // The argument goes in untrimmed: its leading space joins the one after the colon, and its
    // trailing space stays before the full stop.
    EXPECT_EQ(formatDirection(" 9:16 "), "Format:  9:16 .");
    // Blank text counts as no answer, so it yields the same direction as an absent argument.
    EXPECT_EQ(formatDirection(" \t"), formatDirection(std::nullopt));
    EXPECT_TRUE(languagesDirection("en-US,  uk-UA").starts_with("Make one video per app language: en-US,  uk-UA. "));
    // Blank languages give an empty piece, and the full prompt then has the same three line feeds
    // as one without the argument.
    EXPECT_EQ(languagesDirection("   "), "");
    const std::string spacesOnly = renderRecordDemo({{"scenario", "S"}, {"languages", "   "}});
    EXPECT_NE(spacesOnly.find("S\n\n\n1. Call status."), std::string::npos);
}

TEST(Prompts, MusicStyles) {
    const std::string signature = musicDirection("signature");
    EXPECT_TRUE(signature.starts_with("Mirovan signature. Mirovan signature means:"));
    // Unlike the format, the music style is trimmed and put in lower case, both to recognise the
    // keywords and in free text: "\tLo-Fi Chill " becomes "lo-fi chill." An empty style acts like
    // an absent one and brings up the question about directions.
    const std::pair<std::optional<std::string>, std::string> cases[] = {
        {" AUTO ", "pick the direction that fits this video and app best yourself and tell me what you picked."},
        {"NONE", "no music; skip music_prompt and add_music."},
        {"Mirovan SIGNATURE", signature},
        {"\tLo-Fi Chill ", "lo-fi chill."},
        {"", musicDirection(std::nullopt)},
    };
    for (const auto& [music, expected] : cases)
        EXPECT_EQ(musicDirection(music), expected) << music.value_or("(absent)");
    EXPECT_TRUE(musicDirection(std::nullopt).starts_with("before composing, offer me 3-4 directions"));
}

TEST(Prompts, PolishIgnoresLanguagesAndListsItsArguments) {
    // An argument that polish doesn't take must leave no trace, so the texts with and without it
    // are equal.
    EXPECT_EQ(renderPolish({{"languages", "de-DE"}, {"format", "1:1"}}), renderPolish({{"format", "1:1"}}));
    const std::string text = renderPolish({{"music", "none"}});
    EXPECT_TRUE(text.starts_with("Use the Mirovan tools to finish the last recording. Before anything else"));
    EXPECT_NE(text.find("Music direction: no music; skip music_prompt and add_music. Then call music_grid"),
              std::string::npos);
    EXPECT_TRUE(text.ends_with("\n4. Call export and tell me the video path and its length."));

    const auto& prompts = allAgentPrompts();
    // Stops the test here on a wrong count, since the lines below index into the list.
    ASSERT_EQ(prompts.size(), 2u);
    EXPECT_EQ(prompts[0].name, "record_demo");
    EXPECT_EQ(prompts[0].arguments.size(), 4u);
    EXPECT_TRUE(prompts[0].arguments[0].isRequired);
    EXPECT_EQ(prompts[1].name, "polish");
    ASSERT_EQ(prompts[1].arguments.size(), 2u);
    EXPECT_EQ(prompts[1].arguments[1].description,
              "Soundtrack style, \"auto\" to let the agent pick, or \"none\". Leave empty to choose from suggestions");
}

// The folder is fixed at compile time by a macro, so the tests find their fixtures from any
// working folder if that path is absolute.
const std::filesystem::path kFixtures = MIROVAN_AGENT_FIXTURES;

// The answer the agent server gives to `method`, as the bytes it sends.
std::string answerTo(std::string_view method) {
    // Going through a server core puts the JSON-RPC envelope and the serialisation under the
    // fixture too, not just the catalogue.
    MCPServerCore core;
    core.name = "mirovan";
    core.version = "1.0";
    core.instructions = agentServerInstructions();
    core.tools = allAgentTools();
    core.prompts = allAgentPrompts();
    std::string answer;
    // The callback writes to a local variable that is returned right afterwards, so the reply has
    // to arrive before handle() returns. No reply becomes an empty string. The method is pasted in
    // unescaped and must need no JSON escaping.
    core.handle(JSONValue::parse(R"({"jsonrpc":"2.0","id":1,"method":")" + std::string(method) + R"("})"),
                [&](std::optional<JSONValue> reply) { answer = reply ? reply->serialized() : ""; });
    return answer;
}

// Every description, schema and prompt text an agent reads, pinned byte for byte. A
// mismatch leaves the new answer beside the test's working folder for a diff.
TEST(AgentTextFixture, ListAnswersAreExactlyThePinnedOnes) {
    for (const std::string name : {"tools/list", "prompts/list"}) {
        std::string file = name;
        // A slash can't be part of a file name, so "tools/list" is looked up as "tools-list.json".
        file.replace(file.find('/'), 1, "-");
        // An unreadable fixture counts as empty text. The comparison then fails at byte 0 and
        // still writes out the actual answer.
        const std::string expected = readWholeFile(kFixtures / (file + ".json")).value_or("");
        const std::string actual = answerTo(name);
        if (actual == expected)
            continue;
        // Binary mode keeps the bytes as they are, with no line ending translation, so the file
        // can be compared with the fixture directly.
        const auto actualFile = std::filesystem::current_path() / (file + ".actual.json");
        std::ofstream(actualFile, std::ios::binary) << actual;
        // Passing both ends stops the search at the shorter text. If one answer is a prefix of the
        // other, the position is the shorter length, which substr still accepts below.
        const size_t at =
            std::mismatch(expected.begin(), expected.end(), actual.begin(), actual.end()).first - expected.begin();
        // Shows up to 120 bytes starting 40 before the difference: for byte 100 that is 60 to 179.
        // The test for more than 40 keeps the unsigned subtraction from wrapping. The failure
        // doesn't end the loop, so the other list is still compared.
        ADD_FAILURE() << name << " differs from its fixture at byte " << at << ": \""
                      << expected.substr(at > 40 ? at - 40 : 0, 120) << "\" became \""
                      << actual.substr(at > 40 ? at - 40 : 0, 120) << "\"; the whole answer is in " << actualFile;
    }
}

}  // namespace
}  // namespace mirovan
