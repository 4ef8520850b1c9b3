#pragma once

#include <QApplication>
#include <QTimer>

namespace mirovan::apptest {

// Widgets need one application object for the whole test program.
inline void ensureApplication() {
    static int argc = 1;
    static char name[] = "mirovan_tests";
    static char* argv[] = {name, nullptr};
    if (!QApplication::instance())
        new QApplication(argc, argv);
}

// QCoreApplication::exit() made while no exec() runs leaves the quit standing, and every
// event loop started afterwards (a dialog's exec(), a QEventLoop) returns at once. One
// turn of exec() ends the way a program's quit does and clears it for the next test.
inline void finishQuitRequest() {
    QTimer::singleShot(0, QCoreApplication::instance(), [] { QCoreApplication::exit(0); });
    QCoreApplication::exec();
}

}  // namespace mirovan::apptest
