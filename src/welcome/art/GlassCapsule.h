#pragma once

#include <QRectF>

#include <functional>

class QPainter;

namespace mirovan {

struct WelcomeTheme;

// The frosted pill behind the guide's glass controls: glass fill, the content, a thin
// bright edge, and a soft shadow when `shadow` is on (the layout is the same either way).
void paintGlassCapsule(QPainter& painter, const QRectF& rect, const WelcomeTheme& theme, bool shadow,
                       const std::function<void(QPainter&)>& content);

}  // namespace mirovan
