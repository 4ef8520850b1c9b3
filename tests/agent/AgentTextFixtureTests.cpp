#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "agent/server/AgentTexts.h"
#include "platform/core/WholeFile.h"

namespace mirovan {
namespace {

const std::filesystem::path kFixtures = MIROVAN_AGENT_FIXTURES;

// The answer the agent server gives to `method`, as the bytes it sends.
std::string answerTo(std::string_view method) {
    MCPServerCore core;
    core.name = "mirovan";
    core.version = "1.0";
    core.instructions = agentServerInstructions();
    core.tools = allAgentTools();
    core.prompts = allAgentPrompts();
    std::string answer;
    core.handle(JSONValue::parse(R"({"jsonrpc":"2.0","id":1,"method":")" + std::string(method) + R"("})"),
                [&](std::optional<JSONValue> reply) { answer = reply ? reply->serialized() : ""; });
    return answer;
}

// Every description, schema and prompt text an agent reads, pinned byte for byte. A
// mismatch leaves the new answer beside the test's working folder for a diff.
TEST(AgentTextFixture, ListAnswersAreExactlyThePinnedOnes) {
    for (const std::string name : {"tools/list", "prompts/list"}) {
        std::string file = name;
        file.replace(file.find('/'), 1, "-");
        const std::string expected = readWholeFile(kFixtures / (file + ".json")).value_or("");
        const std::string actual = answerTo(name);
        if (actual == expected)
            continue;
        const auto actualFile = std::filesystem::current_path() / (file + ".actual.json");
        std::ofstream(actualFile, std::ios::binary) << actual;
        const size_t at = std::mismatch(expected.begin(), expected.end(), actual.begin(), actual.end()).first -
                          expected.begin();
        ADD_FAILURE() << name << " differs from its fixture at byte " << at << ": \""
                      << expected.substr(at > 40 ? at - 40 : 0, 120) << "\" became \""
                      << actual.substr(at > 40 ? at - 40 : 0, 120) << "\"; the whole answer is in " << actualFile;
    }
}

}  // namespace
}  // namespace mirovan
