/*
 * Starts a system move on a left press; other presses, and those where no move can start, go on to
 * QWidget's own handling.
 */
#include "ui/WindowDragStrip.h"

#include <QMouseEvent>
#include <QWindow>

namespace mirovan {

WindowDragStrip::WindowDragStrip(QWidget* parent) : QWidget(parent) {}

void WindowDragStrip::mousePressEvent(QMouseEvent* event) {
    QWindow* window = this->window()->windowHandle();
    if (event->button() == Qt::LeftButton && window && window->startSystemMove()) {
        event->accept();
        return;
    }
    QWidget::mousePressEvent(event);
}

}  // namespace mirovan
