#pragma once

#include <functional>

#include "media/project/ExportSummary.h"

namespace mirovan {

// Stand-in until export is built: idle, with the finish callback the root model sets.
class ProjectExporter {
public:
    enum class State { idle };

    State state() const { return State::idle; }
    // Called on the main thread after each successful export.
    std::function<void(const ExportSummary&)> onFinish;
};

}  // namespace mirovan
