#pragma once

#include <optional>

#include "model/project/edit/BlockClipboard.h"
#include "platform/core/Signal.h"
#include "platform/core/Uuid.h"

namespace mirovan {

// View state the timeline and window set directly.
struct EditorViewState {
    Observed<double> timelineZoom{1.0};
    Observed<bool> masksCollapsed{false};
    Observed<bool> isPreviewingPauses{false};
    Observed<std::optional<double>> snapGuide;
    Observed<std::optional<TimeSpan>> revealRequest;
    Observed<std::optional<Uuid>> editingCaption;
    Observed<bool> isDraggingBlock{false};
    Observed<bool> isChoosingMusic{false};
    Observed<bool> isExportRequested{false};
    // The song's length once the timeline has read it.
    Observed<std::optional<double>> musicDuration;
};

}  // namespace mirovan
