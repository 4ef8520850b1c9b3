#pragma once

#include <QString>

namespace mirovan {

// The timeline's symbol names drawn as text glyphs the desktop's fonts carry.
QString symbolGlyph(const QString& name);

}  // namespace mirovan
