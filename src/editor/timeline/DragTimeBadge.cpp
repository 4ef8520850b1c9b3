/*
 * Joins a dragged block's start, end and length into one text, with the length held at zero for
 * reversed times.
 */
#include "editor/timeline/DragTimeBadge.h"

#include <algorithm>

#include "editor/model/ClockText.h"
#include "platform/core/NumberFormat.h"

namespace mirovan {

QString dragBadgeText(double start, double end) {
    return QString::fromStdString(formatClock(start) + " \u2013 " + formatClock(end) + "  \u00B7  " +
                                  formatFixed(std::max(0.0, end - start), 1) + " s");
}

}  // namespace mirovan
