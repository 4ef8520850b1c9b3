#pragma once

#include <QGuiApplication>

namespace mirovan::apptest {

// Pictures, sound and windows without widgets need one application object for the whole
// test program; the tests of the layers without widgets make it with this.
inline void ensureGuiApplication() {
    static int argc = 1;
    static char name[] = "mirovan_tests";
    static char* argv[] = {name, nullptr};
    if (!QGuiApplication::instance())
        new QGuiApplication(argc, argv);
}

}  // namespace mirovan::apptest
