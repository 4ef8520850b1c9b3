#pragma once

#include <QGuiApplication>

namespace mirovan::test {

// Text drawing needs the fonts of a GUI application; the test program makes one on first
// use and keeps it.
inline void ensureGuiApplication() {
    if (QCoreApplication::instance())
        return;
    static int argc = 1;
    static char name[] = "media_tests";
    static char* argv[] = {name, nullptr};
    static QGuiApplication application(argc, argv);
}

}  // namespace mirovan::test
