/*
 * Builds four starting shots from the phone's rectangle, and converts a shot to and from a JSON
 * object with the same four keys.
 */
#include "model/look/Shot.h"

#include <algorithm>

namespace mirovan {

std::array<Shot, 4> Shot::defaultShots(const Rect& phoneRect, double zoomDepth, Point phoneOffset, double phoneScale) {
    const double zoom = std::max(zoomDepth, 1.0);
    const auto focused = [&](double y) {
        // The focus is limited so that the zoomed window stays on the canvas. At depth 2 the range
        // is 0.25 to 0.75, so a target at 0.1 becomes 0.25. At depth 1 or less the window has no
        // room to move, so the centre is used.
        if (!(zoomDepth > 1))
            return Point{0.5, 0.5};
        const double low = 1 / (2 * zoomDepth);
        const auto limit = [&](double v) { return std::min(std::max(v, low), 1 - low); };
        return Point{limit(phoneRect.midX()), limit(y)};
    };
    return {{
        {1, {0.5, 0.5}, phoneOffset, phoneScale},
        {zoom, focused(phoneRect.minY() + phoneRect.height() * 0.25), phoneOffset, phoneScale},
        {zoom, focused(phoneRect.midY()), phoneOffset, phoneScale},
        {zoom, focused(phoneRect.maxY() - phoneRect.height() * 0.25), phoneOffset, phoneScale},
    }};
}

Shot JsonCoder<Shot>::decode(JsonNode json) {
    JsonObjectReader reader(json, "Shot");
    return {reader.required<double>("zoom"), reader.required<Point>("focus"), reader.required<Point>("phoneOffset"),
            reader.required<double>("phoneScale")};
}

Json JsonCoder<Shot>::encode(const Shot& shot) {
    return JsonObjectWriter()
        .set("zoom", shot.zoom)
        .set("focus", shot.focus)
        .set("phoneOffset", shot.phoneOffset)
        .set("phoneScale", shot.phoneScale)
        .take();
}

}  // namespace mirovan
