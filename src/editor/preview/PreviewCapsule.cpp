/*
 * Paints the dark ground of a capsule and makes the white labels and buttons that stand on it.
 */
#include "editor/preview/PreviewCapsule.h"

#include <QLabel>
#include <QPainter>
#include <QPushButton>

namespace mirovan {

void PreviewCapsule::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0, 0, int(0.6 * 255)));
    // A radius of half the height makes the ends full half circles.
    painter.drawRoundedRect(QRectF(rect()), height() / 2.0, height() / 2.0);
}

QLabel* capsuleLabel(QWidget* parent) {
    auto* label = new QLabel(parent);
    // Characters that look like markup are shown as they are.
    label->setTextFormat(Qt::PlainText);
    QPalette white = label->palette();
    white.setColor(QPalette::WindowText, Qt::white);
    label->setPalette(white);
    return label;
}

QPushButton* capsuleButton(const QString& title, double opacity, std::function<void()> action, QWidget* parent) {
    auto* button = new QPushButton(title, parent);
    button->setFlat(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setStyleSheet(QStringLiteral("QPushButton { color: rgba(255,255,255,%1); border: none; }")
                              .arg(int(opacity * 255)));
    // The action moves into the connection and lives as long as it does; with the parent as
    // context, it ends with the parent. The action must not be empty, since it is called
    // unchecked.
    QObject::connect(button, &QPushButton::clicked, parent, [action = std::move(action)] { action(); });
    return button;
}

}  // namespace mirovan
