/*
 * Paints translucent bands over the pauses still waiting to be sped up, fading them in and out
 * with one shared opacity. The observer on the editor's preview flag drives an animation, which
 * writes the opacity and asks for a repaint. Painting converts each pause to edited time and then
 * to x with the current scale, so the owner has to pass a new scale whenever the zoom changes.
 */
#include "editor/timeline/PauseHighlights.h"

#include <QPaintEvent>
#include <QPainter>
#include <QVariantAnimation>

#include "editor/model/EditorModel.h"
#include "editor/timeline/TimelineMap.h"
#include "editor/timeline/TimelinePalette.h"
#include "editor/timeline/TimelineSymbols.h"

namespace mirovan {

namespace {

// What the pause speed-up plays a pause at.
constexpr long long kSpeedUp = 4;

}  // namespace

// The opacity starts at its final value for the current flag, so a widget created during a preview
// shows its bands at once instead of fading in.
PauseHighlights::PauseHighlights(EditorModel& editor, QWidget* parent)
    : QWidget(parent),
      m_editor(editor),
      m_opacity(editor.view.isPreviewingPauses ? 1 : 0),
      m_fade(new QVariantAnimation(this)) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    m_fade->setDuration(150);
    m_fade->setEasingCurve(QEasingCurve::OutQuad);
    connect(m_fade, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_opacity = value.toDouble();
        update();
    });
    m_previewing = editor.view.isPreviewingPauses.observe([this](bool on) {
        m_fade->stop();
        // Each fade begins at the opacity now on screen, so a flag flipped halfway through, say at
        // 0.4, turns round from 0.4 without a jump.
        m_fade->setStartValue(m_opacity);
        m_fade->setEndValue(on ? 1.0 : 0.0);
        m_fade->start();
    });
}

void PauseHighlights::setScale(const TimelineScale& scale) {
    m_scale = scale;
    update();
}

void PauseHighlights::paintEvent(QPaintEvent* event) {
    if (m_opacity <= 0)
        return;
    QPainter painter(this);
    painter.setOpacity(m_opacity);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor accent = palette().color(QPalette::Highlight);
    QFont font = painter.font();
    font.setPointSizeF(10);
    font.setWeight(QFont::DemiBold);
    painter.setFont(font);
    const QString label =
        symbolGlyph(QStringLiteral("hare.fill")) + QStringLiteral(" ") + QString::asprintf("%lld", kSpeedUp) + "×";
    // The map is rebuilt from the slices in every paint, so the bands follow edits that move or
    // cut the pauses.
    const TimelineMap map(m_editor.edits().slices);
    const double pps = m_scale.pointsPerSecond;
    for (const auto& range : m_editor.timing().pendingPauses()) {
        const double s = map.clampedOutputTime(range.start);
        const double e = map.clampedOutputTime(range.end);
        // A pause whose two ends map to the same edited time has no width to draw.
        if (e <= s)
            continue;
        // With an inset of 16 and 50 points per second, a pause from 2 s to 3.5 s gives a band at
        // x 116, 75 points wide.
        const QRectF band(m_scale.inset + pps * s, 0, (e - s) * pps, height());
        if (!band.intersects(event->rect()))
            continue;
        painter.setPen(Qt::NoPen);
        painter.setBrush(LanePalette::withAlpha(accent, 0.14));
        painter.drawRoundedRect(band, 6, 6);
        QPen border(LanePalette::withAlpha(accent, 0.6), 1, Qt::CustomDashLine, Qt::FlatCap, Qt::MiterJoin);
        border.setDashPattern({4, 3});
        border.setMiterLimit(10);
        painter.setPen(border);
        painter.setBrush(Qt::NoBrush);
        // Stroked inside the band's edge.
        painter.drawRoundedRect(band.adjusted(0.5, 0.5, -0.5, -0.5), 5.5, 5.5);
        painter.setPen(accent);
        painter.drawText(band.adjusted(0, 4, 0, 0), Qt::AlignHCenter | Qt::AlignTop, label);
    }
}

}  // namespace mirovan
