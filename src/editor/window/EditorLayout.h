#pragma once

namespace mirovan {

// The split of an editor window between the preview and the timeline.
namespace EditorLayout {

constexpr double kMinTimelineHeight = 130;
// The preview keeps at least this much of the window's height.
constexpr double kMinPreviewHeight = 200;
// What the timeline adds to its lanes' height: header, ruler and paddings.
constexpr double kTimelineChrome = 191 + 67;
constexpr const char* kTimelineHeightKey = "editor.timelineHeight";

struct TimelineHeight {
    double height = kMinTimelineHeight;
    double maxHeight = kMinTimelineHeight;
};
// The timeline's height in a content area `containerHeight` high, for the lanes' natural
// height and the stored choice (0 or less: fit the lanes).
TimelineHeight timelineHeight(double natural, double containerHeight, double stored);
// What a drag of the resize handle to `dragged` stores: 0 (fit the lanes again) within a
// point of the natural height, else the dragged height.
double storedAfterResize(double dragged, double natural);

}  // namespace EditorLayout

}  // namespace mirovan
