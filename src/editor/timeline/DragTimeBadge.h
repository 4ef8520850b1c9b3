#pragma once

#include <QString>

namespace mirovan {

// The text of the badge shown while a block is dragged: "0:02.0 – 0:05.5  ·  3.5 s".
QString dragBadgeText(double start, double end);

}  // namespace mirovan
