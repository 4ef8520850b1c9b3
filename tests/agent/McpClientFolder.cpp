#include "agent/McpClientProcess.h"

namespace mirovan::test {

// Named by the build: __FILE__ is relative when the compiler cache rewrites paths.
std::filesystem::path mcpClientFolder() { return MIROVAN_AGENT_CLIENT; }

}  // namespace mirovan::test
