#include "library/model/MediaTimeText.h"

#include <algorithm>
#include <cmath>

#include <QDateTime>
#include <QLocale>

#include "platform/core/Numeric.h"

namespace mirovan {

QString minutesSecondsText(double seconds) {
    const int64_t whole = std::isfinite(seconds) && seconds > 0 ? saturatingInt64(std::round(seconds)) : 0;
    return QStringLiteral("%1:%2").arg(whole / 60).arg(whole % 60, 2, 10, QLatin1Char('0'));
}

QString projectDateText(Date date) {
    // Qt keeps dates within about ±292 million years; clamp to ±100,000 years so the
    // calendar arithmetic stays well inside it.
    constexpr double kLimitMs = 100'000.0 * 365.25 * 86'400'000.0;
    const double unixMs = std::clamp(date.unixSeconds() * 1000.0, -kLimitMs, kLimitMs);
    const QDateTime local = QDateTime::fromMSecsSinceEpoch(saturatingInt64(unixMs)).toLocalTime();
    const QLocale locale;
    return locale.toString(local.date(), QLocale::ShortFormat) + QStringLiteral(", ") +
           locale.toString(local.time(), QLocale::ShortFormat);
}

}  // namespace mirovan
