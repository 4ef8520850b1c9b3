#pragma once

#include <QLabel>

namespace mirovan {

// A label that shows its text as plain text, never as rich text: names and messages
// from files and phones are outside text.
inline QLabel* plainLabel(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    return label;
}

// A plain-text label that wraps its words over as many lines as its width needs.
inline QLabel* wrappedPlainLabel(const QString& text, QWidget* parent) {
    QLabel* label = plainLabel(text, parent);
    label->setWordWrap(true);
    return label;
}

// Gives `widget` its font `scale` times as large, at `weight`.
inline void restyleFont(QWidget* widget, qreal scale, QFont::Weight weight = QFont::Normal) {
    QFont font = widget->font();
    font.setPointSizeF(font.pointSizeF() * scale);
    font.setWeight(weight);
    widget->setFont(font);
}

}  // namespace mirovan
