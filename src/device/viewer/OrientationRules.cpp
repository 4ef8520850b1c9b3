#include "device/viewer/OrientationRules.h"

namespace mirovan {

ScreenRotation rotationFromShape(double width, double height) {
    return height < width ? ScreenRotation::quarter : ScreenRotation::natural;
}

bool rotationFitsPicture(ScreenRotation rotation, double width, double height) {
    if (width <= 0 || height <= 0 || width == height)
        return true;
    return isSideways(rotation) == (width > height);
}

ScreenRotation chooseConnectionRotation(std::optional<ScreenRotation> parsed, double width, double height) {
    if (parsed && rotationFitsPicture(*parsed, width, height))
        return *parsed;
    return rotationFromShape(width, height);
}

Point panelPointOnPicture(Point panel, ScreenRotation rotation) {
    // The panel does not turn with the picture; the phone's input reader turns touches
    // the same way before apps see them.
    switch (rotation) {
    case ScreenRotation::natural: return panel;
    case ScreenRotation::quarter: return {panel.y, 1 - panel.x};
    case ScreenRotation::half: return {1 - panel.x, 1 - panel.y};
    case ScreenRotation::threeQuarters: return {1 - panel.y, panel.x};
    }
    return panel;
}

}  // namespace mirovan
