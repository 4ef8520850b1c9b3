#pragma once

#include <QColor>
#include <QIcon>
#include <QPixmap>

#include <string_view>

namespace mirovan {

// The one table from the symbol names the views use ("checkmark", "wifi", …) to icons of
// the installed icon theme. Every view takes its symbols from here, so a symbol looks the
// same everywhere. A name missing from the table, or an icon the theme lacks, gives an
// empty icon. Main thread only.
QIcon symbolIcon(std::string_view symbol);
// The symbol drawn at `side` device-independent points in one colour (symbols are
// monochrome; the theme's own colour is replaced).
QPixmap symbolPixmap(std::string_view symbol, int side, const QColor& color, qreal devicePixelRatio = 1);
// The theme icon name a symbol maps to; empty when the table has none.
std::string_view symbolThemeName(std::string_view symbol);

}  // namespace mirovan
