#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <functional>

#include <QCoreApplication>
#include <QPoint>
#include <QProcess>
#include <QStringList>

#include "fakes/EventWaiting.h"

// What the tests under a virtual display share: waiting on the event loop for what real
// X input causes, and sending that input through XTEST with xdotool.
namespace mirovan::x11test {

// Runs the event loop until `done` holds or `limit` has passed; returns `done()`.
inline bool pumpUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = std::chrono::seconds(5)) {
    return apptest::pumpEventsUntil(done, limit);
}

inline void xdotool(const QStringList& arguments) {
    ASSERT_EQ(QProcess::execute("xdotool", arguments), 0) << arguments.join(' ').toStdString();
}

// Moves the real pointer to `global` and waits until the X server has it there.
inline void pointAt(QPoint global) {
    xdotool({"mousemove", "--sync", QString::number(global.x()), QString::number(global.y())});
}

}  // namespace mirovan::x11test
