#pragma once

namespace mirovan {

// The app's services as the tools see them. The agent library sits below the app, so the
// app implements these interfaces over the device viewer, recorder, editor, exporter and
// library, and each half of the tools installs its handlers into `MirovanMCPTools` with
// the host it needs.
class PhoneToolsHost;
class ProjectToolsHost;

// What the app lends the tools; it outlives the handlers it is installed into. A null
// member leaves that half's tools answering that they are not available.
struct AgentHost {
    PhoneToolsHost* phone = nullptr;
    ProjectToolsHost* project = nullptr;
};

}  // namespace mirovan
