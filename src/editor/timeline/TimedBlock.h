#pragma once

#include <optional>
#include <string>
#include <vector>

#include <QColor>

#include "platform/core/Uuid.h"

namespace mirovan {

// Progress of a job running on a block.
struct TimedBlockWork {
    double anchor = 0;  // recording seconds where the job started
    double progress = 0;
};

// One block that a lane hands to the generic lane of timed blocks. Times are recording
// seconds; the lane maps them to edited time.
struct TimedBlock {
    Uuid id;
    double start = 0;
    double end = 0;
    std::string title;
    std::string shortTitle;
    std::string systemImage;
    QColor color;
    bool endsWithCut = false;
    bool isSuggestion = false;
    std::optional<std::string> trailingImage;
    std::vector<double> checks;
    std::optional<TimedBlockWork> work;
};

// The finished part of a work fill `width` wide: it grows right of the anchor first and
// then leftwards from it once it reaches the right end.
struct WorkSpan {
    double from = 0;
    double to = 0;
};
WorkSpan workSpan(double width, double anchorFraction, double progress);

}  // namespace mirovan
