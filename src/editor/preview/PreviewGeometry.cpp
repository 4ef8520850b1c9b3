/*
 * Computes where the picture lies from container, aspect, magnification and pan, keeping no state.
 * The fitted size is the picture at magnification 1, and the pan is its offset from the centred
 * position.
 */
#include "editor/preview/PreviewGeometry.h"

#include <algorithm>
#include <cmath>

namespace mirovan {

Size PreviewGeometry::fittedSize(Size container, double aspect) {
    // The negated test also catches NaN, and it keeps zero out of the division below.
    if (!(aspect > 0))
        return {};
    // For 16:9 in 800 × 600 the height would allow 1067, so the width limits it: 800 × 450.
    const double width = std::max(0.0, std::min(container.height * aspect, container.width));
    return {width, width / aspect};
}

Point PreviewGeometry::clampPan(Point pan, double magnification, Size fitted, Size container) {
    // A picture 800 wide at magnification 2 in a container of 800 may move 400 either way; one
    // that fits gets a limit of 0.
    const double limitX = std::max(0.0, (magnification * fitted.width - container.width) / 2);
    const double limitY = std::max(0.0, (magnification * fitted.height - container.height) / 2);
    return {std::clamp(pan.x, -limitX, limitX), std::clamp(pan.y, -limitY, limitY)};
}

Rect PreviewGeometry::frame(Size container, double aspect, double magnification, Point pan) {
    const Size fitted = fittedSize(container, aspect);
    const Size size{fitted.width * magnification, fitted.height * magnification};
    return {{(container.width - size.width) / 2 + pan.x, (container.height - size.height) / 2 + pan.y}, size};
}

PreviewGeometry::View PreviewGeometry::magnified(const View& start, double factor, Point anchor, Size fitted,
                                                 Size container) {
    const double magnification = std::clamp(start.magnification * factor, 1.0, kMaxMagnification);
    // The ratio is taken after clamping, so at the maximum a further zoom in gives 1 and leaves
    // the pan alone. Doubling around x = 100 from pan 0 gives pan -100, before clampPan limits it.
    const double u = magnification / start.magnification;
    const Point pan{anchor.x * (1 - u) + start.pan.x * u, anchor.y * (1 - u) + start.pan.y * u};
    return {magnification, clampPan(pan, magnification, fitted, container)};
}

double PreviewGeometry::detailFactor(double displayScale, double magnification, Size fitted) {
    return std::max(displayScale * magnification * fitted.width / 1280,
                    displayScale * magnification * fitted.height / 720);
}

std::string PreviewGeometry::zoomBadgeText(double magnification) {
    return std::to_string(std::llround(magnification * 100)) + "%";
}

}  // namespace mirovan
