#pragma once

#include <functional>

#include "media/project/ExportSummary.h"

namespace mirovan {

// Stand-in until export is built: idle, with the finish callback it is made with.
class ProjectExporter {
public:
    enum class State { idle };

    explicit ProjectExporter(std::function<void(const ExportSummary&)> onFinish)
        : onFinish(std::move(onFinish)) {}

    State state() const { return State::idle; }
    // Called on the main thread after each successful export.
    const std::function<void(const ExportSummary&)> onFinish;
};

}  // namespace mirovan
