#include "ui/FormWheelGuard.h"

#include <QAbstractScrollArea>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QEvent>
#include <QScrollBar>

namespace mirovan {
namespace {

bool isValueControl(const QWidget& widget) {
    if (qobject_cast<const QScrollBar*>(&widget))
        return false;  // the form's own scroll bar
    return qobject_cast<const QComboBox*>(&widget) || qobject_cast<const QAbstractSpinBox*>(&widget) ||
           qobject_cast<const QAbstractSlider*>(&widget);
}

bool liesInScrollArea(const QWidget& widget) {
    for (const QWidget* parent = widget.parentWidget(); parent && !parent->isWindow(); parent = parent->parentWidget())
        if (qobject_cast<const QAbstractScrollArea*>(parent))
            return true;
    return false;
}

}  // namespace

FormWheelGuard::FormWheelGuard(QObject* parent) : QObject(parent) {}

bool FormWheelGuard::eventFilter(QObject* watched, QEvent* event) {
    if (!watched->isWidgetType() || (event->type() != QEvent::Polish && event->type() != QEvent::Wheel))
        return false;
    auto& widget = static_cast<QWidget&>(*watched);
    if (!isValueControl(widget))
        return false;
    if (event->type() == QEvent::Polish) {
        // A combo box would take the focus from the wheel itself, before it sees the wheel.
        if ((widget.focusPolicy() & Qt::WheelFocus) == Qt::WheelFocus)
            widget.setFocusPolicy(Qt::StrongFocus);
        return false;
    }
    if (widget.hasFocus() || !liesInScrollArea(widget))
        return false;
    // Unhandled and not accepted: the application hands the wheel on to the parents.
    event->ignore();
    return true;
}

}  // namespace mirovan
