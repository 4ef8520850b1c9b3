#pragma once

#include <chrono>

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

namespace mirovan::apptest {

// Handles the events that wait, or when none does, sleeps until the next one comes or
// `most` has passed. Qt's processEvents(flags, maxTime) never sleeps, whatever its flags
// say, so a loop of it keeps a core busy, and on a machine of two cores that starves
// the very work a test waits for.
inline void awaitEvents(std::chrono::milliseconds most) {
    QTimer wake;
    wake.setSingleShot(true);
    wake.start(most);
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
}

// Handles events until `done` holds or `limit` has passed; returns `done()`. It looks
// again at least every 10 ms, for what other threads change without an event.
template <class Predicate>
bool pumpEventsUntil(Predicate done, std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!done() && std::chrono::steady_clock::now() < end)
        awaitEvents(std::chrono::milliseconds(10));
    return done();
}

}  // namespace mirovan::apptest
