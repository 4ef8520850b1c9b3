#include "ui/InspectorStyle.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QToolButton>

#include "ui/SymbolIcons.h"

namespace mirovan {

QFont captionFont() {
    QFont font = QApplication::font();
    font.setPointSizeF(font.pointSizeF() * 0.85);
    return font;
}

QLabel* plainLabel(const QString& text, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setText(text);
    return label;
}

QLabel* plainLabel(const std::string& text, QWidget* parent) { return plainLabel(QString::fromStdString(text), parent); }

void setSecondaryStyle(QLabel* label) {
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, palette.color(QPalette::PlaceholderText));
    label->setPalette(palette);
}

QLabel* secondaryLabel(const std::string& text, QWidget* parent) {
    QLabel* label = plainLabel(text, parent);
    setSecondaryStyle(label);
    return label;
}

QWidget* warningLabel(const std::string& text, QWidget* parent) {
    auto* box = new QWidget(parent);
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    const QColor orange(255, 149, 0);
    auto* icon = new QLabel(box);
    icon->setPixmap(symbolPixmap("exclamationmark.triangle", 14, orange, box->devicePixelRatioF()));
    icon->setAlignment(Qt::AlignTop);
    QLabel* words = plainLabel(text, box);
    words->setObjectName(QStringLiteral("warningText"));
    words->setFont(captionFont());
    QPalette palette = words->palette();
    palette.setColor(QPalette::WindowText, orange);
    words->setPalette(palette);
    row->addWidget(icon);
    row->addWidget(words, 1);
    return box;
}

QLabel* errorLabel(const std::string& text, QWidget* parent) {
    QLabel* label = plainLabel(text, parent);
    label->setFont(captionFont());
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, Qt::red);
    label->setPalette(palette);
    return label;
}

void setDestructive(QAbstractButton* button) {
    QPalette palette = button->palette();
    palette.setColor(QPalette::ButtonText, QColor(220, 40, 40));
    button->setPalette(palette);
}

void setProminent(QAbstractButton* button) {
    if (auto* push = qobject_cast<QPushButton*>(button)) {
        // The default button of its row (Return), filled with the accent colour: the
        // desktop's styles draw a default button hardly apart from the others.
        push->setDefault(true);
        const QPalette palette = push->palette();
        const QColor accent = palette.color(QPalette::Highlight);
        push->setStyleSheet(
            QStringLiteral("QPushButton { background: %1; color: %2; border: 1px solid %3; border-radius: 6px;"
                           " padding: 4px 14px; min-width: 52px; } QPushButton:pressed { background: %3; }"
                           " QPushButton:disabled { background: %4; color: %5; border-color: %4; }")
                .arg(accent.name(), palette.color(QPalette::HighlightedText).name(), accent.darker(120).name(),
                     palette.color(QPalette::Disabled, QPalette::Button).name(),
                     palette.color(QPalette::Disabled, QPalette::ButtonText).name()));
        return;
    }
    // A toolbar button cannot be a default: it is filled with the accent colour instead.
    if (auto* tool = qobject_cast<QToolButton*>(button)) {
        const QPalette palette = tool->palette();
        const int height = tool->sizeHint().height();  // the toolbar keeps its height
        tool->setStyleSheet(QStringLiteral("QToolButton { background: %1; color: %2; border: none; border-radius: 6px;"
                                           " padding: 3px 8px; } QToolButton:pressed { background: %3; }")
                                .arg(palette.color(QPalette::Highlight).name(),
                                     palette.color(QPalette::HighlightedText).name(),
                                     palette.color(QPalette::Highlight).darker(120).name()));
        tool->setFixedHeight(height);
    }
}

void narrowToTitle(QAbstractButton* button) {
    button->setMinimumWidth(button->fontMetrics().horizontalAdvance(button->text()) + 16);
    button->setSizePolicy(QSizePolicy::Preferred, button->sizePolicy().verticalPolicy());
}

void setTinted(QAbstractButton* button, bool tinted) {
    button->setCheckable(true);
    button->setChecked(tinted);
}

void keepFocusOffClicks(QWidget* root) {
    for (QWidget* widget : root->findChildren<QWidget*>()) {
        if (qobject_cast<QLineEdit*>(widget) || qobject_cast<QPlainTextEdit*>(widget) ||
            qobject_cast<QTextEdit*>(widget) || qobject_cast<QAbstractSpinBox*>(widget))
            continue;
        if (widget->focusPolicy() & Qt::ClickFocus)
            widget->setFocusPolicy(Qt::TabFocus);
    }
}

}  // namespace mirovan
