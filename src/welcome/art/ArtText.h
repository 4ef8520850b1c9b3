#pragma once

#include <QFont>
#include <QSizeF>
#include <QString>

namespace mirovan {

// The system font at `size` points of the art, which are device-independent pixels.
QFont artFont(double size, QFont::Weight weight);
// The size `text` takes in `font`, one line.
QSizeF artTextSize(const QFont& font, const QString& text);

}  // namespace mirovan
