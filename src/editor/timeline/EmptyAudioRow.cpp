/*
 * Draws the hint from the left of the visible part of the row, so it stays in view while the
 * canvas scrolls. Each paint works out the room left there and asks line() for the text elided to
 * it.
 */
#include "editor/timeline/EmptyAudioRow.h"

#include <QFontMetrics>
#include <QPainter>

namespace mirovan {

QString EmptyAudioRow::text(bool isImported) {
    if (isImported)
        return QStringLiteral("No sound in this video. You can add your voice here with Record Camera.");
    return QStringLiteral(
        "No sound in this recording. Turn on Phone Sound or Microphone in the menu next to Record before you record. "
        "You can also add your voice here with Record Camera.");
}

void EmptyAudioRow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    QFont font = painter.font();
    font.setPointSizeF(10);
    painter.setFont(font);
    painter.setPen(palette().color(QPalette::PlaceholderText));
    const double left = scale().inset + 8;
    // Shown over the visible part of the lane, cut off on one line.
    const QRect visible = visibleRegion().boundingRect();
    // The margin is added to the visible left edge too: with left at 20 and 300 points scrolled
    // away, the hint starts at 320.
    const double start = std::max(left, double(visible.left()) + left);
    const QStaticText& text = line(font, std::max(0, visible.right() - int(start)));
    // Centred on the font's line height, as text drawn in the row's rectangle is.
    painter.drawStaticText(QPointF(start, (laneHeight() - QFontMetricsF(font).height()) / 2), text);
}

const QStaticText& EmptyAudioRow::line(const QFont& font, int width) {
    // m_lineWidth starts at -1 and paintEvent passes no width below 0, so the first call builds
    // the text.
    if (width != m_lineWidth || font != m_lineFont) {
        m_line = QStaticText(QFontMetrics(font, this).elidedText(text(m_isImported), Qt::ElideRight, width));
        m_line.setTextFormat(Qt::PlainText);
        m_line.prepare(QTransform(), font);
        m_lineFont = font;
        m_lineWidth = width;
    }
    return m_line;
}

}  // namespace mirovan
