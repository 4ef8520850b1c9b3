#pragma once

#include <QColor>
#include <QPixmap>

namespace mirovan {

// The four-pointed star of agent access, `side` points square.
QPixmap agentGlyph(int side, const QColor& color, qreal devicePixelRatio = 1);

}  // namespace mirovan
