#pragma once

#include <QString>

#include "model/project/recording/Date.h"

namespace mirovan {

// Lengths and dates read from files are shown through these, so a hostile or broken
// document (NaN, a negative length, a date beyond any calendar) still gives a text.

// "m:ss": whole minutes (never carried into hours) and two-digit seconds, rounded to
// whole seconds; a negative or non-finite length shows "0:00".
QString minutesSecondsText(double seconds);

// The creation date as the library shows it: the locale's abbreviated date and short
// time in the user's time zone. A date outside the representable range shows the
// nearest representable one.
QString projectDateText(Date date);

}  // namespace mirovan
