/*
 * Places a dragged phone on the stage and converts its centre into a stored offset.
 */
#include "model/stage/PhoneDrag.h"

#include <cmath>

namespace mirovan {

bool PhoneDrag::update(Size translation, Size phoneSize, const Rect& stage) {
    // Measured from the drag's start and not from the snapped centre, so the phone can leave a
    // centre line again.
    Point center = StageCamera::clampedPhoneCenter(
        {startCenter.x + translation.width, startCenter.y + translation.height}, phoneSize, stage);
    const bool vertical = std::fabs(center.x - stage.midX()) <= 6;
    const bool horizontal = std::fabs(center.y - stage.midY()) <= 6;
    if (vertical)
        center.x = stage.midX();
    if (horizontal)
        center.y = stage.midY();
    // Compares with the previous snap, so it must run before that is replaced.
    const bool engaged = (vertical && !snap.isVerticallyAligned) || (horizontal && !snap.isHorizontallyAligned);
    snap = {center, vertical, horizontal};
    return engaged;
}

Point phoneOffsetFor(Point center, const Rect& stage) {
    // An empty stage would mean dividing by zero.
    if (stage.isEmpty())
        return {0, 0};
    return {(center.x - stage.midX()) / stage.width(), (center.y - stage.midY()) / stage.height()};
}

}  // namespace mirovan
