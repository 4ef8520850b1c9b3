/*
 * Paints the pause highlights, snap guide, hover line and playhead in one transparent widget.
 * Signals from the editor and the hover state update the cached positions and invalidate the
 * narrow strips around them, while a new scale or a switch of the pause preview repaints
 * everything. The playhead is cached as a time and the other two lines as x positions, so
 * setScale() has to recompute those two.
 */
#include "editor/timeline/LaneOverlays.h"

#include <QPaintEvent>
#include <QPainter>

#include <cmath>

#include "editor/model/ClockText.h"
#include "editor/model/EditorModel.h"
#include "editor/timeline/ObserveModel.h"
#include "editor/timeline/TimelineMap.h"
#include "editor/timeline/TimelinePalette.h"
#include "editor/timeline/TimelineScroll.h"
#include "editor/timeline/TimelineSymbols.h"
#include "platform/core/NumberFormat.h"

namespace mirovan {

// The length is held at zero when the end comes before the start: 5 to 4 reads "0.0 s", not a
// negative length.
QString dragBadgeText(double start, double end) {
    return QString::fromStdString(formatClock(start) + " \u2013 " + formatClock(end) + "  \u00B7  " +
                                  formatFixed(std::max(0.0, end - start), 1) + " s");
}

LaneOverlays::LaneOverlays(EditorModel& editor, TimelineHover& hover, QWidget* parent)
    : QWidget(parent), m_editor(editor), m_hover(hover) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    m_shownPlayhead = editor.playhead();
    m_playhead = observeModel(editor.playhead(), [this](double playhead) {
        // The old strip is invalidated before the cached time is replaced; in the other order the
        // line's previous place would be lost and its pixels would stay on screen.
        update(playheadStrip(m_shownPlayhead));
        m_shownPlayhead = playhead;
        update(playheadStrip(playhead));
    });
    m_hoverX = hover.x.observe([this](const std::optional<double>&) {
        update(lineStrip(m_shownHover, 1));
        m_shownHover = hoverLineX();
        update(lineStrip(m_shownHover, 1));
    });
    m_snap = editor.snapGuide.observe([this](const std::optional<double>& t) {
        update(lineStrip(m_shownSnap, 4));
        // The guide arrives as an output time and is kept as an x, which holds only for the
        // current scale.
        m_shownSnap = t ? std::optional(m_scale.xForTime(*t)) : std::nullopt;
        update(lineStrip(m_shownSnap, 4));
    });
    // The bands can lie anywhere along the edit, so no strip would be enough here.
    m_pauses = editor.isPreviewingPauses.observe([this](bool) { update(); });
}

void LaneOverlays::setScale(const TimelineScale& scale) {
    m_scale = scale;
    m_shownHover = hoverLineX();
    const auto snap = m_editor.snapGuide.get();
    m_shownSnap = snap ? std::optional(m_scale.xForTime(*snap)) : std::nullopt;
    update();
}

QRect LaneOverlays::playheadStrip(double playhead) const {
    // With the playhead at x 100.4 the strip covers columns 95 to 105, and the line itself fills
    // 99.4 to 101.4.
    return {int(std::floor(m_scale.xForTime(playhead) - 5)), 0, 11, height()};
}

QRect LaneOverlays::lineStrip(std::optional<double> x, int halfWidth) const {
    if (!x)
        return {};
    // The 2 extra columns cover the line's own width and the fraction lost by floor(): the guide
    // at 50.5 with a half width of 4 gives columns 46 to 55, around a glow from 48.5 to 53.5.
    return {int(std::floor(*x)) - halfWidth, 0, 2 * halfWidth + 2, height()};
}

std::optional<double> LaneOverlays::hoverLineX() const {
    const auto x = m_hover.x.get();
    if (!x)
        return std::nullopt;
    const double t = m_scale.timeForX(*x);
    if (t < 0 || t > m_editor.outputDuration())
        return std::nullopt;
    return x;
}

void LaneOverlays::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    const QColor accent = palette().color(QPalette::Highlight);
    const double pps = m_scale.pointsPerSecond;
    if (m_editor.isPreviewingPauses) {
        // Pauses are stored in recording time, so the current slices are needed to place them on
        // the edited time axis.
        const TimelineMap map(m_editor.edits().slices);
        painter.setRenderHint(QPainter::Antialiasing);
        QFont font = painter.font();
        font.setPointSizeF(10);
        font.setWeight(QFont::DemiBold);
        painter.setFont(font);
        for (const auto& range : m_editor.pendingPauses()) {
            const double s = map.clampedOutputTime(range.start);
            const double e = map.clampedOutputTime(range.end);
            // A pause whose two ends map to the same output time has no width left in the edit.
            if (e <= s)
                continue;
            // At 50 points per second, a pause from 2 to 3.5 s starts 100 points after the inset
            // and is 75 points wide.
            const QRectF band(m_scale.inset + pps * s, 0, (e - s) * pps, height());
            // Moving lines repaint narrow strips often, and this spares them the bands elsewhere.
            if (!band.intersects(event->rect()))
                continue;
            painter.setPen(Qt::NoPen);
            painter.setBrush(LanePalette::withAlpha(accent, 0.14));
            painter.drawRoundedRect(band, 6, 6);
            QPen border(LanePalette::withAlpha(accent, 0.6), 1);
            border.setDashPattern({4, 3});
            painter.setPen(border);
            painter.setBrush(Qt::NoBrush);
            // Inset by half the pen's width, so the 1-point border stays inside the band; the
            // corner radius shrinks by the same amount.
            painter.drawRoundedRect(band.adjusted(0.5, 0.5, -0.5, -0.5), 5.5, 5.5);
            painter.setPen(accent);
            painter.drawText(band.adjusted(0, 4, 0, 0), Qt::AlignHCenter | Qt::AlignTop,
                             symbolGlyph(QStringLiteral("hare.fill")) + QStringLiteral(" 4×"));
        }
        painter.setRenderHint(QPainter::Antialiasing, false);
    }
    // From here on the fills run back to front, so the playhead ends up over the guide and the
    // hover line.
    if (m_shownSnap) {
        const QColor yellow(255, 204, 0);
        painter.fillRect(QRectF(*m_shownSnap - 2, 0, 5, height()), LanePalette::withAlpha(yellow, 0.2));
        painter.fillRect(QRectF(*m_shownSnap, 0, 1, height()), yellow);
    }
    if (m_shownHover)
        painter.fillRect(QRectF(*m_shownHover, 0, 1, height()),
                         LanePalette::withAlpha(palette().color(QPalette::WindowText), 0.25));
    painter.fillRect(QRectF(m_scale.xForTime(m_editor.playhead()) - 1, 0, 2, height()), accent);
}

}  // namespace mirovan
