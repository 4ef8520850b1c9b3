/*
 * Turns values into the inspector's texts with free functions that keep no state. Where the
 * wording has a singular, it is used for a count of exactly 1, so 0 takes the plural.
 */
#include "editor/inspector/InspectorTexts.h"

#include <cmath>

#include <QLocale>

#include "editor/model/ClockText.h"
#include "analysis/install/SmartMaskSetup.h"
#include "platform/core/NumberFormat.h"
#include "platform/core/Numeric.h"

namespace mirovan {

std::string volumeText(double volume) {
    // 0.125 becomes 12.5 and is written as 13%.
    return std::to_string(saturatingCast<long long>(std::round(volume * 100))) + "% volume";
}

std::string spanText(double start, double end) { return formatClock(start) + " \u2013 " + formatClock(end); }

std::string zoomAmountText(double amount) { return formatFixed(amount, 1) + "\u00D7"; }

std::string speedTitle(double speed) { return formatShortest(speed) + "\u00D7"; }

std::string itemsTitle(int count) { return std::to_string(count) + " Items"; }

std::string deleteItemsTitle(int count) { return "Delete " + std::to_string(count) + " Items"; }

std::string suggestedZoomsHeader(int count) {
    return std::to_string(count) + " Suggested " + (count == 1 ? "zoom" : "zooms");
}

std::string fixesText(int count) {
    const std::string frames = count == 1 ? "1 frame" : std::to_string(count) + " frames";
    return frames + " fixed by hand. Nearby frames follow each fix.";
}

std::string momentsText(int count) { return count == 1 ? "1 moment" : std::to_string(count) + " moments"; }

std::string remainingTimeText(double progress, double elapsedSeconds) {
    // The negated comparison sends NaN here too, and a progress of zero never reaches the
    // division.
    if (!(progress >= 0.04))
        return "Estimating time\u2026";
    // Assumes the rest runs at the pace so far: 0.25 done in 30 s leaves 0.75 * 30 / 0.25 = 90 s,
    // written as 2 min because minutes round up.
    double remaining = (1 - progress) * elapsedSeconds / progress;
    // The floor of 1 keeps the text from reading "0 s left"; NaN ends up here as well.
    if (!(remaining > 1))
        remaining = 1;
    if (remaining >= 60)
        return "About " + std::to_string(saturatingCast<long long>(std::ceil(remaining / 60))) + " min left";
    return "About " + std::to_string(saturatingCast<long long>(std::ceil(remaining))) + " s left";
}

std::string megabytesText(std::int64_t bytes) {
    return QLocale().toString(double(bytes) / 1e6, 'f', 1).toStdString();
}

std::string downloadNote(std::int64_t bytes) { return "Needs a one-time " + formatFileSize(bytes) + " download"; }

}  // namespace mirovan
