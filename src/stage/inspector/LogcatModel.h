#pragma once

#include <string>
#include <vector>

namespace mirovan {

// Stand-in until the log viewer is built: the phone's log stream in its starting state.
class LogcatModel {
public:
    std::vector<std::string> lines;
    bool isRunning = false;
    bool followsApp = true;
    std::string filter;
};

}  // namespace mirovan
