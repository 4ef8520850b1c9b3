/*
 * Turns lengths and dates into display text, replacing unusable numbers before any arithmetic or
 * formatting sees them.
 */
#include "library/model/MediaTimeText.h"

#include <algorithm>
#include <cmath>

#include <QLocale>
#include <QTimeZone>

#include "model/text/LocalizedDate.h"
#include "platform/core/Numeric.h"

namespace mirovan {

QString minutesSecondsText(double seconds) {
    // Rounds before splitting, so 59.6 gives "1:00" and never "0:60"; 3725.4 gives "62:05".
    const int64_t whole = std::isfinite(seconds) && seconds > 0 ? saturatingInt64(std::round(seconds)) : 0;
    return QStringLiteral("%1:%2").arg(whole / 60).arg(whole % 60, 2, 10, QLatin1Char('0'));
}

QString projectDateText(Date date) {
    // Clamp to ±100,000 years so the calendar arithmetic stays well inside its range.
    constexpr double kLimitSeconds = 100'000.0 * 365.25 * 86'400.0;
    // Must come before the clamp, which would let NaN through. Infinities also become 0, the Unix
    // epoch, and not the nearest limit.
    const double seconds = std::isfinite(date.unixSeconds()) ? date.unixSeconds() : 0;
    return QString::fromStdString(abbreviatedDateAndShortTime(std::clamp(seconds, -kLimitSeconds, kLimitSeconds),
                                                              QLocale().bcp47Name().toStdString(),
                                                              QTimeZone::systemTimeZoneId().toStdString()));
}

}  // namespace mirovan
