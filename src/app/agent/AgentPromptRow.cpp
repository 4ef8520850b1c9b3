/*
 * A button built from labels that copies its request when clicked. Hovering and the copy feedback
 * both end in refresh(), which picks the icon from the two states and asks for a repaint; the
 * paint event adds only the hover background.
 */
#include "app/agent/AgentPromptRow.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include "ui/SymbolIcons.h"

namespace mirovan {

// `copy` must hold a function, since a click calls it unchecked. The feedback callback uses
// m_icon, but it runs only on a copy or reset, after the labels have been made.
AgentPromptRow::AgentPromptRow(AgentPrompt prompt, std::function<void(const QString&)> copy, QWidget* parent)
    : QAbstractButton(parent), m_prompt(prompt), m_copy(std::move(copy)), m_feedback([this] { refresh(); }, this) {
    setToolTip(QStringLiteral("Copy this request"));
    setCursor(Qt::PointingHandCursor);
    // A button keeps to its full width by default; this row wraps its text to the width
    // it is given instead, and grows as tall as the wrapped lines need.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(8, 6, 8, 6);
    row->setSpacing(10);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    m_text = new QLabel(QStringLiteral("\u201C") + QString::fromUtf8(prompt.text.data(), int(prompt.text.size())) +
                        QStringLiteral("\u201D"));
    m_text->setTextFormat(Qt::PlainText);
    m_text->setWordWrap(true);
    m_effect = new QLabel(QString::fromUtf8(prompt.effect.data(), int(prompt.effect.size())));
    m_effect->setTextFormat(Qt::PlainText);
    m_effect->setWordWrap(true);
    QFont caption = m_effect->font();
    caption.setPointSizeF(caption.pointSizeF() * 0.85);
    m_effect->setFont(caption);
    m_effect->setForegroundRole(QPalette::PlaceholderText);
    texts->addWidget(m_text);
    texts->addWidget(m_effect);
    row->addLayout(texts, 1);
    m_icon = new QLabel;
    // The fixed size holds the icon's place while it has no picture, so the text does not wrap
    // anew when the pointer enters.
    m_icon->setFixedSize(16, 16);
    row->addWidget(m_icon, 0, Qt::AlignTop);
    // Lets the pointer reach the row itself, so that a press on the text counts as a click.
    for (QLabel* label : {m_text, m_effect, m_icon})
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
    connect(this, &QAbstractButton::clicked, this, [this] {
        m_copy(QString::fromUtf8(m_prompt.text.data(), int(m_prompt.text.size())));
        m_feedback.copied();
    });
    refresh();
}

bool AgentPromptRow::showsCopyIcon() const { return m_isHovered || m_feedback.isCopied(); }

// The size comes from the layout, because the button has no text or icon of its own to measure.
QSize AgentPromptRow::sizeHint() const { return layout()->sizeHint(); }

void AgentPromptRow::refresh() {
    const char* symbol = m_feedback.isCopied() ? "checkmark" : "doc.on.doc";
    m_icon->setPixmap(showsCopyIcon() ? symbolPixmap(symbol, 12, palette().color(QPalette::PlaceholderText),
                                                     devicePixelRatioF())
                                      : QPixmap());
    // Setting the pixmap repaints only the icon label; the row's background needs its own repaint.
    update();
}

void AgentPromptRow::paintEvent(QPaintEvent*) {
    if (!m_isHovered)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor fill = palette().color(QPalette::Mid);
    // Halves whatever opacity the theme gives: 1.0 becomes 0.5, and 0.6 becomes 0.3.
    fill.setAlphaF(0.5 * fill.alphaF());
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), 6, 6);
    painter.fillPath(shape, fill);
}

void AgentPromptRow::enterEvent(QEnterEvent* event) {
    m_isHovered = true;
    refresh();
    QAbstractButton::enterEvent(event);
}

void AgentPromptRow::leaveEvent(QEvent* event) {
    m_isHovered = false;
    refresh();
    QAbstractButton::leaveEvent(event);
}

}  // namespace mirovan
