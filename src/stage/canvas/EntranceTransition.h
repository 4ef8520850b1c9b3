#pragma once

#include "stage/canvas/PhoneSnapshot.h"

namespace mirovan {

// The phone's entrance (`isEntering`) or exit, playing from `since` (seconds) with the
// snapshot taken then. A newer one replaces it; the one on show is cleared once played.
struct EntranceTransition {
    PhoneSnapshot image;
    bool isEntering = true;
    double since = 0;
};

}  // namespace mirovan
