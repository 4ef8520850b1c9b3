#pragma once

#include <cstdint>
#include <string>

namespace mirovan {

// Texts the inspector writes from values. Numbers never depend on the locale, except the
// megabyte figures, which the user's locale writes.

// "80% volume": the volume as a whole percentage, halves away from zero.
std::string volumeText(double volume);
// "0:01.5 – 0:04.0": two edited times.
std::string spanText(double start, double end);
// "2.0×": a zoom amount.
std::string zoomAmountText(double amount);
// "0.5×", "1×": a slice speed.
std::string speedTitle(double speed);
// "3 Items" / "Delete 3 Items".
std::string itemsTitle(int count);
std::string deleteItemsTitle(int count);
// "1 Suggested zoom" / "4 Suggested zooms".
std::string suggestedZoomsHeader(int count);
// "1 frame fixed by hand. …" / "2 frames fixed by hand. …".
std::string fixesText(int count);
// "1 moment" / "3 moments".
std::string momentsText(int count);
// "About 30 s left": what a running follow still needs, from its progress and the
// seconds it has run.
std::string remainingTimeText(double progress, double elapsedSeconds);
// "12.3": bytes as megabytes with one decimal, in the user's locale.
std::string megabytesText(std::int64_t bytes);
// "Needs a one-time 52.1 MB download".
std::string downloadNote(std::int64_t bytes);

}  // namespace mirovan
