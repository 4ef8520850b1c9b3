/*
 * Computes camera focus, phone placement limits and animation blends purely from the values passed
 * in. The camera builders return the default camera unless the zoom is above 1, and otherwise hold
 * the focus in the range that keeps the window on the canvas. The phone centre limit converts to
 * canvas fractions, reuses the offset limit and converts back.
 */
#include "model/look/StageCamera.h"

#include <algorithm>
#include <cmath>

namespace mirovan {

namespace {

// Raised to the lower bound first, then lowered to the upper one (never throws when
// the range is empty, unlike std::clamp's precondition).
double limited(double value, double low, double high) { return std::min(std::max(value, low), high); }

double intoFocusRange(double value, double zoom) {
    const double low = 1 / (2 * zoom);
    return limited(value, low, 1 - low);
}

// Full lean comes at `reachFactor` times the distance from the anchor to the canvas edge on the
// point's side, with smoothstep easing between. For anchor 0.5, zoom 2 and factor 1, a point at
// 0.75 is halfway, so the focus moves from 0.5 halfway to 0.75, giving 0.625.
double leanAxis(double point, double anchor, double zoom, double reachFactor) {
    const double low = 1 / (2 * zoom);
    const double high = 1 - low;
    const double reach = (point < anchor ? anchor : 1 - anchor) * reachFactor;
    double t = 0;
    double edge = high;
    // An anchor on the canvas edge can leave no reach; `t` then stays 0, which avoids a division
    // by zero and keeps the focus at the limited anchor.
    if (reach > 0) {
        const double u = (point - anchor) / reach;
        edge = u < 0 ? low : high;
        t = std::min(std::fabs(u), 1.0);
    }
    const double eased = t * t * (3 - 2 * t);
    return limited(anchor + (edge - anchor) * eased, low, high);
}

double fadeFactor(double pointer, double origin) {
    const double edge = pointer < origin ? 0 : 1;
    const double span = edge - origin;
    if (span == 0)
        return 0;
    const double u = std::min(std::fabs((edge - pointer) / span), 1.0);
    return u * u;
}

// A phone 400 wide on a canvas of 1000 may move 0.3 either way. One larger than the canvas gets 0
// and stays centred.
double offsetLimit(double canvasLength, double phoneLength) {
    return std::max(canvasLength - phoneLength, 0.0) * 0.5 / canvasLength;
}

}  // namespace

StageCamera StageCamera::anchoredFocus(Point content, Point view, double zoom) {
    if (!(zoom > 1))
        return {};
    // Content appears at 0.5 + (content − focus) × zoom, solved here for the focus. Near the
    // canvas edge the range limit wins, so the content may miss the requested view position.
    return {{intoFocusRange(content.x - (view.x - 0.5) / zoom, zoom),
             intoFocusRange(content.y - (view.y - 0.5) / zoom, zoom)},
            zoom};
}

StageCamera StageCamera::zoomedToward(Point point, double zoom) {
    if (!(zoom > 1))
        return {};
    const double pull = 1 - 1 / zoom;
    return {{intoFocusRange(pull * (point.x - 0.5) + 0.5, zoom), intoFocusRange(pull * (point.y - 0.5) + 0.5, zoom)},
            zoom};
}

StageCamera StageCamera::leanFocus(Point point, double zoom, Point anchor) {
    if (!(zoom > 1))
        return {};
    return {{leanAxis(point.x, anchor.x, zoom, 1), leanAxis(point.y, anchor.y, zoom, 0.75)}, zoom};
}

Point StageCamera::clampedPhoneOffset(Point offset, Size phoneSize, const Rect& canvas) {
    if (!(canvas.width() > 0) || !(canvas.height() > 0))
        return {0, 0};
    const double limitX = offsetLimit(canvas.width(), phoneSize.width);
    const double limitY = offsetLimit(canvas.height(), phoneSize.height);
    // The finite check is needed because `limited` would pass a NaN straight through.
    return {std::isfinite(offset.x) ? limited(offset.x, -limitX, limitX) : 0,
            std::isfinite(offset.y) ? limited(offset.y, -limitY, limitY) : 0};
}

Point StageCamera::clampedPhoneCenter(Point center, Size phoneSize, const Rect& canvas) {
    Point offset{0, 0};
    if (canvas.width() > 0 && canvas.height() > 0)
        offset = {(center.x - canvas.midX()) / canvas.width(), (center.y - canvas.midY()) / canvas.height()};
    offset = clampedPhoneOffset(offset, phoneSize, canvas);
    return {canvas.midX() + offset.x * canvas.width(), canvas.midY() + offset.y * canvas.height()};
}

EntranceState EntranceState::interpolated(const EntranceState& from, const EntranceState& to, double fraction) {
    const auto blend = [fraction](double a, double b) { return a + (b - a) * fraction; };
    const double blur = blend(from.blur, to.blur);
    return {{blend(from.offset.width, to.offset.width), blend(from.offset.height, to.offset.height)},
            blend(from.scale, to.scale),
            std::clamp(blend(from.opacity, to.opacity), 0.0, 1.0),
            blur > 0 ? blur : 0};
}

Point FollowOffset::faded(Point pointer) const {
    return {offset.x * fadeFactor(pointer.x, origin.x), offset.y * fadeFactor(pointer.y, origin.y)};
}

}  // namespace mirovan
