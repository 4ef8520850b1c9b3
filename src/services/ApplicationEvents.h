#pragma once

#include "platform/core/Signal.h"

namespace mirovan {

// Told once on the main thread as the application is about to terminate, after the quit
// answer: work still pending (a deferred save) finishes now.
inline Signal<>& applicationWillTerminate() {
    static Signal<> signal;
    return signal;
}

}  // namespace mirovan
