/*
 * Builds one row of the cue list and paints its two-line summary button. The row's constructor
 * lays out the fixed parts, and setCue() then fills in the symbol and the lines, both at first and
 * on later changes. Clicks and context menu items go straight to the three callbacks handed in, so
 * the row itself changes no cue.
 */
#include "stage/inspector/CueRow.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QToolButton>

#include <algorithm>

#include "stage/inspector/CuePresentation.h"
#include "ui/InspectorStyle.h"
#include "ui/SymbolIcons.h"
#include "ui/Utf8Text.h"

namespace mirovan {
namespace {

constexpr int kSummaryLineGap = 1;

QColor secondaryInk(const QPalette& palette) { return palette.color(QPalette::PlaceholderText); }

}  // namespace

// Tab focus only: a click activates the button without moving the keyboard focus to it.
CueSummaryButton::CueSummaryButton(QWidget* parent) : QAbstractButton(parent) {
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
}

// The lines are painted by hand, so a screen reader learns them only through the accessible name.
// Both the size hint and the picture depend on them, hence the two updates.
void CueSummaryButton::setLines(const QString& summary, const QString& title) {
    m_summary = summary;
    m_title = title;
    setAccessibleName(summary + QStringLiteral(", ") + title);
    updateGeometry();
    update();
}

// The width of the longer line by the height of both: with line heights of 16 and 13 the hint is
// 16 + 1 + 13 = 30 high.
QSize CueSummaryButton::sizeHint() const {
    const QFontMetrics caption(captionFont());
    return {std::max(fontMetrics().horizontalAdvance(m_summary), caption.horizontalAdvance(m_title)),
            fontMetrics().height() + kSummaryLineGap + caption.height()};
}

// As narrow as the row makes it: the lines are cut, never the column widened.
QSize CueSummaryButton::minimumSizeHint() const { return {0, sizeHint().height()}; }

void CueSummaryButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QFontMetrics caption(captionFont());
    const int summaryHeight = fontMetrics().height();
    // Centres the two lines as one block. At a height of 40 with lines of 16 and 13, top is (40 -
    // 16 - 1 - 13) / 2 = 5 and the title starts at 5 + 16 + 1 = 22.
    const int top = (height() - summaryHeight - kSummaryLineGap - caption.height()) / 2;
    painter.setPen(palette().color(isDown() ? QPalette::Highlight : QPalette::WindowText));
    painter.drawText(QRect(0, top, width(), summaryHeight), Qt::AlignLeft | Qt::AlignVCenter,
                     fontMetrics().elidedText(m_summary, Qt::ElideRight, width()));
    painter.setFont(captionFont());
    painter.setPen(secondaryInk(palette()));
    painter.drawText(QRect(0, top + summaryHeight + kSummaryLineGap, width(), caption.height()),
                     Qt::AlignLeft | Qt::AlignVCenter, caption.elidedText(m_title, Qt::ElideRight, width()));
    if (hasFocus()) {
        painter.setPen(QPen(palette().color(QPalette::Highlight), 1));
        // A one-pixel outline is drawn one pixel past the rectangle's right and bottom edges, so
        // the rectangle is shrunk to keep it inside the widget.
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}

CueRow::CueRow(int slot, const Cue& cue, Actions actions, QWidget* parent)
    : QWidget(parent), m_actions(std::move(actions)) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 2, 0, 2);
    layout->setSpacing(10);
    auto* number = secondaryLabel(std::to_string(slot), this);
    QFont numberFont = number->font();
    // Scales with the label's font, 13 points becoming 11, but never below 7. The floor also
    // covers a font set in pixels, whose point size reads as -1.
    numberFont.setPointSizeF(std::max(7.0, numberFont.pointSizeF() * 11.0 / 13.0));
    numberFont.setWeight(QFont::DemiBold);
    number->setFont(numberFont);
    number->setWordWrap(false);
    number->setFixedWidth(14);
    number->setObjectName(QStringLiteral("slot"));
    layout->addWidget(number);

    m_symbol = new QLabel(this);
    m_symbol->setFixedWidth(18);
    m_symbol->setAlignment(Qt::AlignCenter);
    layout->addWidget(m_symbol);

    m_summary = new CueSummaryButton(this);
    // The callbacks are called without a test here and below, so all three must be set when the
    // row is made.
    QObject::connect(m_summary, &QAbstractButton::clicked, this, [this] { m_actions.edit(); });
    layout->addWidget(m_summary, 1);

    m_play = new QToolButton(this);
    m_play->setIcon(symbolIcon("play.fill"));
    m_play->setAutoRaise(true);
    m_play->setToolTip(QStringLiteral("Play on the device"));
    m_play->setFocusPolicy(Qt::TabFocus);
    QObject::connect(m_play, &QToolButton::clicked, this, [this] { m_actions.play(); });
    layout->addWidget(m_play);

    // With this policy Qt builds the context menu from the actions added to the row.
    setContextMenuPolicy(Qt::ActionsContextMenu);
    auto* editItem = new QAction(QStringLiteral("Edit…"), this);
    QObject::connect(editItem, &QAction::triggered, this, [this] { m_actions.edit(); });
    auto* deleteItem = new QAction(QStringLiteral("Delete"), this);
    QObject::connect(deleteItem, &QAction::triggered, this, [this] { m_actions.remove(); });
    addAction(editItem);
    addAction(deleteItem);
    setCue(cue);
}

// Leaves the slot number alone, so a cue that moves to another position needs a new row. The
// symbol is rendered with the palette and pixel ratio of this moment.
void CueRow::setCue(const Cue& cue) {
    m_symbol->setPixmap(symbolPixmap(cueSymbol(cue.action), 14, secondaryInk(palette()), devicePixelRatioF()));
    m_summary->setLines(fromUtf8(cueSummary(cue.action)), fromUtf8(cueTitle(cue.action)));
}

}  // namespace mirovan
