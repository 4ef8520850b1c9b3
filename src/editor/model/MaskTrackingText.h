#pragma once

#include <string>

#include "editor/model/MaskTracking.h"

namespace mirovan {

// The time a follow still needs, from its progress and the steady seconds since it
// started: "Estimating time…" below 4 %, else "About 12 s left" or "About 2 min left",
// rounded up and never below a second.
std::string remainingTimeText(const MaskTracking& tracking, double now);

}  // namespace mirovan
