#pragma once

#include <QPoint>
#include <QRect>

class QWidget;

namespace mirovan {

// Keeping windows and popovers whole on the screen they open on.

// `wanted` moved (never resized) so that it lies inside `area`; where it is larger than
// `area`, its top-left corner stays on it.
QRect keptInside(const QRect& wanted, const QRect& area);

// The free area (less panels and docks) of the screen under `point`, or of the primary
// screen when no screen holds it.
QRect availableAreaAt(const QPoint& point);

// Moves the popup so that its frame at `topLeft` (global) stays on that point's screen.
void moveOnScreen(QWidget& popup, const QPoint& topLeft);

// Sizes a new window to at most its screen's free area and centres it on `over` (a
// window already shown) or, without one, on the screen, kept whole on that screen.
void placeNewWindow(QWidget& window, const QWidget* over);

}  // namespace mirovan
