#pragma once

#include <optional>

#include "media/scene/paint/ResolvedFrame.h"
#include "model/look/FrameMetrics.h"
#include "model/look/PhoneCorner.h"
#include "platform/core/Geometry.h"

namespace mirovan {

// The sizing rules of the floating phone window: a phone canvas in a transparent margin
// of `kMargin` points on every side. Rectangles are in screen points, y down; the corner
// names are as the user sees them.
namespace floating {

constexpr double kMargin = 90;
constexpr double kMinimumLength = 320;
constexpr double kSizeStep = 1.1;
// What is kept free of the visible frame on each axis.
constexpr double kScreenRoom = 24;
constexpr double kPanelGap = 40;

// Width ÷ height of the phone screen: the skin's or the iPhone display's shape, else
// the video's, else 6/13.
double phoneAspect(Size videoSize, const ResolvedFrame& frame);
// The phone screen for a long side of `length`.
Size screenSize(double length, double aspect);
// The window around that screen.
Size windowSize(const FrameMetrics& metrics, double length, double aspect);
// `requested` held at 320 points or more, and at no more than fits `available` unless
// even that is under 320.
double clampedLength(double requested, Size available, const FrameMetrics& metrics, double aspect);
// The length a visible frame of height `visibleHeight` starts with.
double defaultLength(double visibleHeight);
// `size` centred on `centre`, its origin rounded half away from zero.
Rect centred(Point centre, Size size);
// Left of the phone canvas, or right of it when the left would leave `visible`, bottoms
// aligned.
Point controlPanelOrigin(const Rect& window, Size panel, const Rect& visible);
// The radius around a canvas corner that starts a resize, for a screen of `screen`.
double cornerRadius(Size screen);
// The corner of the phone canvas near `point` (window coordinates, y down), if any.
std::optional<PhoneCorner> resizeCorner(Point point, Size window, const FrameMetrics& metrics);
// The phone screen inside the window (window coordinates, y down).
Rect screenRectInWindow(Size window, const FrameMetrics& metrics);
// The long side after dragging `corner` by (dx, dy) screen points (y down) from a start
// length of `startLength`, before the clamp; never under 5 % of the start.
double draggedLength(PhoneCorner corner, double startLength, double aspect, double dx, double dy);
// The window of `size` that keeps the corner opposite `corner` of `start` in place.
Rect keepingOppositeCorner(const Rect& start, PhoneCorner corner, Size size);

}  // namespace floating
}  // namespace mirovan
