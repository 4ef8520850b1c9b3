#include "presenting/PhoneWindow.h"

#include <QCloseEvent>
#include <QKeyEvent>

namespace mirovan {

PhoneWindow::PhoneWindow() : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint) {
    setWindowTitle(QStringLiteral("Mirovan"));
    setMouseTracking(true);
}

void PhoneWindow::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_W && event->modifiers() == Qt::ControlModifier) {
        if (onCloseRequest)
            onCloseRequest();
        return;
    }
    QWidget::keyPressEvent(event);
}

void PhoneWindow::closeEvent(QCloseEvent* event) {
    // The window manager's close ends floating like Ctrl+W; the owner closes the window.
    event->ignore();
    if (onCloseRequest)
        onCloseRequest();
}

}  // namespace mirovan
