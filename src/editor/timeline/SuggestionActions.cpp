/*
 * Places, paints and hit-tests the keep and remove buttons of a suggested block, and runs the
 * action of the one pressed. Painting and hit testing both take their discs from `buttonRect`, so
 * a click lands on what was drawn as long as the caller passes the same block rectangle to both.
 * All of this is static; an object is needed only to deliver a press.
 */
#include "editor/timeline/SuggestionActions.h"

#include <QPainter>
#include <QPainterPath>
#include <QPalette>

#include "editor/timeline/TimelineSymbols.h"
#include "ui/PanelBackground.h"

namespace mirovan {

namespace {

constexpr double kSize = 18;
constexpr double kSpacing = 4;
constexpr double kTrailingPadding = 6;

}  // namespace

SuggestionActions::SuggestionActions(std::function<void()> onAccept, std::function<void()> onReject)
    : m_onAccept(std::move(onAccept)), m_onReject(std::move(onReject)) {}

QRectF SuggestionActions::buttonRect(const QRectF& block, Button button) {
    // Laid out from the right end: in a block ending at x = 200 the cross spans 176 to 194 and the
    // check mark 154 to 172.
    const QRectF reject(block.right() - kTrailingPadding - kSize, block.center().y() - kSize / 2, kSize, kSize);
    return button == Button::reject ? reject : reject.translated(-(kSize + kSpacing), 0);
}

std::optional<SuggestionActions::Button> SuggestionActions::buttonAt(const QRectF& block, const QPointF& point) {
    for (Button button : {Button::accept, Button::reject}) {
        // The hit area is the whole square around the disc, corners included; the gap between the
        // squares belongs to neither button.
        if (buttonRect(block, button).contains(point))
            return button;
    }
    return std::nullopt;
}

QString SuggestionActions::help(Button button) {
    return button == Button::accept ? QStringLiteral("Keep this zoom") : QStringLiteral("Remove this zoom");
}

void SuggestionActions::paint(QPainter& painter, const QRectF& block, const QPalette& palette) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF accept = buttonRect(block, Button::accept);
    const QRectF reject = buttonRect(block, Button::reject);
    painter.setPen(Qt::NoPen);
    painter.setBrush(palette.color(QPalette::Highlight));
    painter.drawEllipse(accept);
    // The frosted disc: the program's regular material, through which the block shows.
    QPainterPath disc;
    disc.addEllipse(reject);
    paintPanelBackground(painter, disc, palette);
    QFont bold = painter.font();
    bold.setPointSizeF(9);
    bold.setBold(true);
    painter.setFont(bold);
    painter.setPen(Qt::white);
    painter.drawText(accept, Qt::AlignCenter, symbolGlyph(QStringLiteral("checkmark")));
    painter.setPen(palette.color(QPalette::WindowText));
    painter.drawText(reject, Qt::AlignCenter, symbolGlyph(QStringLiteral("xmark")));
    painter.restore();
}

// Does nothing when the chosen action is empty.
void SuggestionActions::press(Button button) const {
    // A copy: the action may rebuild the lane that made these actions.
    if (auto action = button == Button::accept ? m_onAccept : m_onReject)
        action();
}

}  // namespace mirovan
