/*
 * Carries a camera aim from one stage to another by way of the phone's rectangle, and converts
 * placements to and from JSON. Where no real zoom is left, the result is the centred aim at zoom
 * 1.
 */
#include "model/project/recording/PhonePlacement.h"

#include <algorithm>

namespace mirovan {

PhonePlacement::Aim PhonePlacement::zoomCenter(Point point, double zoom, const PhonePlacement& target) const {
    const Aim neutral;
    if (zoom <= 1 || stage.height <= 0 || target.stage.height <= 0 || target.phone.height() <= 0)
        return neutral;
    // The phone's share of the stage height here against there: 0.8 here and 0.4 there give 2, so
    // a zoom of 1.5 becomes 3.
    double ratio = (phone.height() / stage.height) / (target.phone.height() / target.stage.height);
    double z = zoom * ratio;
    if (!(z > 1))
        return neutral;
    Point onStage{point.x * stage.width, point.y * stage.height};
    Point inPhone{(onStage.x - phone.minX()) / phone.width(), (onStage.y - phone.minY()) / phone.height()};
    Point onTarget{target.phone.minX() + inPhone.x * target.phone.width(),
                   target.phone.minY() + inPhone.y * target.phone.height()};
    Point focus{onTarget.x / target.stage.width, onTarget.y / target.stage.height};
    // Half of the visible part of the stage. At zoom 3 the focus stays between 1/6 and 5/6, so the
    // view doesn't pass the stage's edge.
    double half = 1 / (2 * z);
    // Lower bound first, then the upper one.
    focus.x = std::min(std::max(focus.x, half), 1 - half);
    focus.y = std::min(std::max(focus.y, half), 1 - half);
    return {focus, z};
}

PhonePlacement JsonCoder<PhonePlacement>::decode(JsonNode json) {
    JsonObjectReader reader(json, "a phone placement");
    return {reader.required<Size>("stage"), reader.required<Rect>("phone")};
}

Json JsonCoder<PhonePlacement>::encode(const PhonePlacement& placement) {
    return JsonObjectWriter().set("stage", placement.stage).set("phone", placement.phone).take();
}

}  // namespace mirovan
