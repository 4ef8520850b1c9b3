#pragma once

namespace mirovan {

class AppModel;

// Stand-in until the agent server is built: agent access stays off and there is no
// server to start or stop.
class MCPController {
public:
    explicit MCPController(AppModel& model) : model(model) {}

    bool isEnabled() const { return false; }
    void start() {}
    void stop() {}

    AppModel& model;
};

}  // namespace mirovan
