#pragma once

namespace mirovan {

class MirovanMCPTools;
class ProjectToolsHost;

// Installs the handlers of the project tools over `host`, which outlives `tools`' calls.
void installProjectTools(MirovanMCPTools& tools, ProjectToolsHost& host);

}  // namespace mirovan
