#include "welcome/art/ArtText.h"

#include <QFontMetricsF>
#include <QGuiApplication>

namespace mirovan {

QFont artFont(double size, QFont::Weight weight) {
    QFont font = QGuiApplication::font();
    // Qt's points are 1/72 inch of a 96 dpi screen; the art's are pixels.
    font.setPointSizeF(size * 72.0 / 96.0);
    font.setWeight(weight);
    return font;
}

QSizeF artTextSize(const QFont& font, const QString& text) {
    const QFontMetricsF metrics(font);
    return {metrics.horizontalAdvance(text), metrics.height()};
}

}  // namespace mirovan
