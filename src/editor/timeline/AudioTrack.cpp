/*
 * Paints one sound source as a block per clip slice with waveform bars, limited to the scroll
 * window and the area being repainted. paintEvent walks the slices in output order, adding up
 * their lengths to place each block, and maps bar positions back to source time for the peaks. A
 * click selects the source, and the context menu mutes it through the editor.
 */
#include "editor/timeline/AudioTrack.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

#include "editor/model/EditorModel.h"
#include "editor/timeline/TimelineMedia.h"
#include "editor/timeline/TimelinePalette.h"
#include "editor/timeline/WindowedCanvas.h"

namespace mirovan {

namespace {

const AudioLane& laneOf(const AudioMix& mix, AudioSource source) {
    return source == AudioSource::phone ? mix.phone : mix.voice;
}


}  // namespace

AudioTrack::AudioTrack(EditorModel& editor, AudioSource source, TimelineMedia* media, TimelineScroll& scroll,
                       QWidget* parent)
    : LaneWidget(parent), m_editor(editor), m_source(source), m_media(media), m_scroll(scroll) {
    setToolTip(source == AudioSource::phone ? QStringLiteral("Phone Sound") : QStringLiteral("Microphone"));
}

double AudioTrack::barHeight(double peak, double volume) {
    // Volume counts up to 2 and the result is capped at 1: peak 0.7 at volume 1 gives 0.5, so 11
    // points; peak 1 at volume 2 gives 1.43, capped to 22. Silence keeps a 1 point bar.
    const double amplitude = std::min(1.0, peak * std::min(2.0, volume) / 1.4);
    return std::max(1.0, 22 * amplitude);
}

void AudioTrack::paintEvent(QPaintEvent* event) {
    const auto visible = windowedRange(m_scroll.window.get(), 0, width());
    if (!visible)
        return;
    const double lo = std::max(visible->lower, double(event->rect().left()));
    // QRect's right() is the last pixel inside, so 1 is added to get the outer edge.
    const double hi = std::min(visible->upper, double(event->rect().right() + 1));
    const auto& slices = m_editor.edits().slices;
    if (slices.empty())
        return;
    const QColor color = m_source == AudioSource::phone ? LanePalette::phone() : LanePalette::voice();
    const AudioLane& lane = laneOf(m_editor.edits().audio, m_source);
    const auto selection = m_editor.selection().get();
    const bool selected = selection && *selection == EditorSelection::audio(m_source);
    // Stays null without media or before the source has a waveform; the blocks are then drawn
    // without bars.
    const Waveform* waveform = nullptr;
    if (m_media) {
        const auto& table = m_media->waveforms.get();
        if (auto found = table.find(m_source); found != table.end())
            waveform = &found->second;
    }
    const double pps = scale().pointsPerSecond;
    const double middle = kHeight / 2;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    double m = 0;
    for (const ClipSlice& slice : slices) {
        const double length = slice.outputLength();
        // Each block gives up 1 point at both ends: a 2 s slice at 50 points per second is 98
        // wide, with 2 points between neighbours.
        const double x = m * pps + scale().inset + 1;
        const double w = std::max(0.0, length * pps - 2);
        // Advanced before the visibility test, so skipped slices still push the later ones along.
        m += length;
        if (!(hi > x && lo < x + w))
            continue;
        painter.setPen(selected ? QPen(palette().color(QPalette::Highlight), 1.5) : Qt::NoPen);
        painter.setBrush(LanePalette::withAlpha(color, selected ? 0.22 : 0.12));
        painter.drawRoundedRect(QRectF(x, (kHeight - 28) / 2, w, 28), 6, 6);
        if (!waveform)
            continue;
        QPainterPath bars;
        const double end = std::min(hi - x, w - 4);
        // Bars sit at 4, 7, 10 and so on from the block's edge, and the start is rounded down to
        // that grid. With lo 101 past x it is floor(97 / 3) * 3 + 4 = 100, so partial repaints
        // meet the same bars.
        for (double b = std::max(4.0, std::floor((lo - x - 4) / 3) * 3 + 4); b + 2 < end; b += 3) {
            // At 50 points per second and speed 2, a 3 point step covers 0.06 s of output and 0.12
            // s of source.
            const double t0 = slice.start + b / pps * slice.speed;
            const double t1 = slice.start + (b + 3) / pps * slice.speed;
            const double h = barHeight(waveform->peak(t0, t1), lane.volume);
            bars.addRoundedRect(QRectF(x + b, middle - h / 2, 2, h), 1, 1);
        }
        QColor fill = lane.isMuted ? LanePalette::withAlpha(palette().color(QPalette::PlaceholderText), 0.35)
                                   : LanePalette::withAlpha(color, slice.speed == 1 ? 0.9 : 0.6);
        painter.fillPath(bars, fill);
    }
}

void AudioTrack::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        m_editor.setSelection(EditorSelection::audio(m_source));
}

void AudioTrack::contextMenuEvent(QContextMenuEvent* event) {
    QMenu menu(this);
    QAction* mute = menu.addAction(QStringLiteral("Mute"));
    mute->setCheckable(true);
    // Set before toggled is connected, so opening the menu on a muted lane makes no edit.
    mute->setChecked(laneOf(m_editor.edits().audio, m_source).isMuted);
    QObject::connect(mute, &QAction::toggled, &menu,
                     [this](bool on) { m_editor.editAudioLaneMuted(m_source, on); });
    menu.exec(event->globalPos());
}

}  // namespace mirovan
