#pragma once

#include <QCoreApplication>

#include "fakes/EventWaiting.h"

namespace mirovan::testing {

// The platform tests' one application object, made on first use.
inline void ensureCoreApplication() {
    if (QCoreApplication::instance())
        return;
    static int argc = 1;
    static char name[] = "platform_tests";
    static char* argv[] = {name, nullptr};
    static QCoreApplication application(argc, argv);
}

// Runs the event loop until `done` holds, for at most `timeoutMs`.
template <class Predicate>
bool spinUntil(Predicate done, int timeoutMs = 5000) {
    return apptest::pumpEventsUntil(done, std::chrono::milliseconds(timeoutMs));
}

}  // namespace mirovan::testing
