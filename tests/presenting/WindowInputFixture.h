#pragma once

#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QWindow>

#include "fakes/TestApplication.h"

namespace mirovan::presentingtest {

// Input as the window system delivers it: into the top-level window first.
class WindowInputFixture : public ::testing::Test {
protected:
    WindowInputFixture() {
        apptest::ensureApplication();
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(field);
        window.show();
        other.show();
    }

    static void key(QWidget& target, QEvent::Type type, int code, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
                    const QString& text = {}, bool repeat = false) {
        QKeyEvent event(type, code, modifiers, text, repeat);
        QCoreApplication::sendEvent(target.windowHandle(), &event);
    }

    // Widgets need the application before any member is made.
    bool applicationMade = (apptest::ensureApplication(), true);
    QWidget window;
    QLineEdit* field = new QLineEdit;
    QWidget other;
};

}  // namespace mirovan::presentingtest
