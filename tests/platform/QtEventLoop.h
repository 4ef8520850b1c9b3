#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>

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
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < timeoutMs)
        apptest::awaitEvents(std::chrono::milliseconds(10));
    return done();
}

}  // namespace mirovan::testing
