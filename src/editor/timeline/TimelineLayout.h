#pragma once

#include <optional>
#include <vector>

#include "editor/timeline/TimelineScale.h"
#include "editor/timeline/TimelineScroll.h"
#include "model/project/edit/TimelineLane.h"

namespace mirovan {

// The timeline root's arithmetic: the scale that fits a width, which lanes show, how
// tall they are, and where to scroll when the zoom changes.
namespace TimelineLayout {

inline constexpr double kLabelWidth = 150;
inline constexpr double kRulerHeight = 30;
inline constexpr double kLaneSpacing = 6;
inline constexpr double kCanvasTopPadding = 4;
inline constexpr double kCanvasBottomPadding = 12;
inline constexpr double kFixedLaneHeight = 191;
inline constexpr double kMinZoom = 1;
inline constexpr double kMaxZoom = 24;

// The scale for a canvas `width`: the edit (at least 0.1 s; the laid-out duration when
// larger) fits between two insets at zoom 1. Also gives that zoom-1 value.
struct FitScale {
    TimelineScale scale;
    double fitPointsPerSecond = 1;
};
FitScale fitScale(double width, double outputDuration, std::optional<double> laidOutDuration, double zoom);

struct LaneContent {
    bool hasPhone = false;
    bool hasVoice = false;
    bool hasCaptions = false;
    bool hasWebcamSegments = false;
    bool hasTakes = false;
};
// The lanes to show, in `order`. Without any sound exactly one audio lane shows: the
// one placed first.
std::vector<TimelineLane> visibleLanes(const std::vector<TimelineLane>& order, const LaneContent& content);

// The height of the mask lane: 40 without masks, 24 collapsed, else 24 + 30 per mask.
double maskLaneHeight(std::size_t maskCount, bool collapsed);
// The part of the lane area's height that varies with the project.
double fitHeight(std::size_t sourceCount, const LaneContent& content, double maskLaneHeight);

// The zoom a pinch gives, from the zoom when it began.
double pinchZoom(double startZoom, double magnification);

// Where to scroll after the zoom changed from `oldZoom` to `newZoom`: the playhead (or,
// off screen, the view's centre) keeps its place; a pending start (consumed) lands 24
// points from the left edge. None before the first layout.
std::optional<double> anchoredScroll(TimelineViewport& viewport, double oldZoom, double newZoom, double playhead);

// Bringing an edited-time range into view: the zoom it needs and the padded start.
struct Reveal {
    double zoom = 1;
    double start = 0;
};
Reveal reveal(double lower, double upper, double fitPointsPerSecond, double visibleWidth);

}  // namespace TimelineLayout

}  // namespace mirovan
