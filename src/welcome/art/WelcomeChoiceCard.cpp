/*
 * Paints a clickable tile whose lift, shadow and fill all follow one hover spring read at the art
 * clock's frame time. Enter and leave events retarget the spring, tick() invalidates what differs
 * from the parts it kept last time, and paintEvent() reads the spring again to draw. Both take the
 * illustration's place from artArea(), so the area reported as moving matches the one painted.
 */
#include "welcome/art/WelcomeChoiceCard.h"

#include <QEnterEvent>
#include <QPainter>

#include "ui/MixedColor.h"
#include "welcome/art/ArtText.h"
#include "welcome/art/SoftLayers.h"
#include "welcome/art/WelcomeTheme.h"

namespace mirovan {
namespace {

constexpr double kInset = 20;
constexpr double kArtHeight = 150;

}  // namespace

WelcomeChoiceCard::WelcomeChoiceCard(std::function<const WelcomeTheme&()> theme, std::function<double()> frameTime,
                                     const QString& title, const QString& subtitle, Art art, ArtParts artParts,
                                     std::function<void()> action, QWidget* parent)
    : QAbstractButton(parent), m_theme(std::move(theme)), m_frameTime(std::move(frameTime)), m_subtitle(subtitle),
      m_art(std::move(art)), m_artParts(std::move(artParts)) {
    setText(title);
    setAccessibleName(title);
    setAccessibleDescription(subtitle);
    setToolTip(QString());
    setFocusPolicy(Qt::TabFocus);
    setAttribute(Qt::WA_Hover);
    setFixedSize((kCard + QSizeF(2 * kMargin, 2 * kMargin)).toSize());
    connect(this, &QAbstractButton::clicked, this, [action = std::move(action)] { action(); });
}

QRectF WelcomeChoiceCard::panelRect() { return {QPointF(kMargin, kMargin), kCard}; }

// Measured from the lifted panel: the area starts at (38, 38) at rest and at (38, 36) with hover
// 1, 298 × 150 either way.
QRectF WelcomeChoiceCard::artArea(double hover) {
    const QRectF column = panelRect().translated(0, -kLift * hover).adjusted(kInset, kInset, -kInset, -kInset);
    return {column.topLeft(), QSizeF(column.width(), kArtHeight)};
}

void WelcomeChoiceCard::tick() {
    const double t = m_frameTime();
    const double hover = m_hover.at(t);
    MovingParts parts = m_artParts(artArea(hover), t);
    // The whole widget counts as one more part, keyed by the hover value, so a changing lift
    // repaints the shadow and text too, not just the art.
    parts.push_back({rect(), {hover}});
    update(changedArea(m_shown, parts));
    m_shown = std::move(parts);
}

// Tests the panel at rest, so the clickable shape stays put while the card lifts, and the margin
// and cut corners don't click.
bool WelcomeChoiceCard::hitButton(const QPoint& pos) const { return roundedRect(panelRect(), kRadius).contains(pos); }

void WelcomeChoiceCard::enterEvent(QEnterEvent* event) {
    QAbstractButton::enterEvent(event);
    setHovered(true);
}

void WelcomeChoiceCard::leaveEvent(QEvent* event) {
    QAbstractButton::leaveEvent(event);
    setHovered(false);
}

void WelcomeChoiceCard::setHovered(bool hovered) {
    m_hovered = hovered;
    m_hover.setTarget(hovered ? 1 : 0, m_frameTime());
    update();
}

void WelcomeChoiceCard::paintEvent(QPaintEvent*) {
    const WelcomeTheme& theme = m_theme();
    const double t = m_frameTime();
    const double hover = m_hover.at(t);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF panel = panelRect().translated(0, -kLift * hover);
    const QPainterPath shape = roundedRect(panel, kRadius);
    // From rest to full lift, alpha goes from 15 to 35 (255 × 0.14 = 35.7, truncated), blur from 2
    // to 12.
    paintSoftShadow(painter, shape, QColor(0, 0, 0, static_cast<int>(255 * (0.06 + 0.08 * hover))), 2 + 10 * hover,
                    {0, 1 + 5 * hover});
    painter.fillPath(shape, mixedColor(theme.glass, theme.segmentOn, hover));

    const QRectF column = panel.adjusted(kInset, kInset, -kInset, -kInset);
    painter.save();
    m_art(painter, artArea(hover), theme, t);
    painter.restore();
    const QFont titleFont = artFont(15, QFont::DemiBold);
    const QFont subtitleFont = artFont(12.5, QFont::Normal);
    // Text is stacked up from the column's bottom, so the wrapped subtitle is measured first; 1000
    // is only ample height, and each extra line pushes the title up.
    const QRectF subtitleBox = QFontMetricsF(subtitleFont).boundingRect(
        QRectF(0, 0, column.width(), 1000), Qt::AlignHCenter | Qt::TextWordWrap, m_subtitle);
    const double titleHeight = QFontMetricsF(titleFont).height();
    const double textTop = column.bottom() - subtitleBox.height() - 4 - titleHeight;
    painter.setFont(titleFont);
    painter.setPen(theme.text);
    painter.drawText(QRectF(column.left(), textTop, column.width(), titleHeight), Qt::AlignHCenter, text());
    painter.setFont(subtitleFont);
    painter.setPen(theme.secondary);
    painter.drawText(QRectF(column.left(), textTop + titleHeight + 4, column.width(), subtitleBox.height()),
                     Qt::AlignHCenter | Qt::TextWordWrap, m_subtitle);

    strokeInside(painter, panel, kRadius, theme.glassEdge, 1);
    // The focus ring reaches 1 point outside the panel and 1.5 inside, covering the edge just
    // drawn; the larger radius keeps the corners concentric.
    if (hasFocus())
        strokeInside(painter, panel.adjusted(-1, -1, 1, 1), kRadius + 1, theme.blue, 2.5);
}

}  // namespace mirovan
