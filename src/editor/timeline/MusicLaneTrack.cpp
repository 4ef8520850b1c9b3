/*
 * Shows the project's song as one block on the lane, or a row of buttons and a hint when there is
 * none. The block's geometry is derived from the model on each use, so painting, hit tests and the
 * menu agree without a cached rectangle. A press is only remembered; movement past a small
 * threshold turns it into a drag, which `dragTo` writes to the model, and a release without a drag
 * selects the song. Offsets are times in the edit, while `skip` is time cut from the start of the
 * song.
 */
#include "editor/timeline/MusicLaneTrack.h"

#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>

#include <algorithm>
#include <cmath>
#include <limits>

#include "editor/model/EditorModel.h"
#include "editor/timeline/PaintedPicture.h"
#include "editor/timeline/BlockPainting.h"
#include "editor/timeline/MusicPromptButton.h"
#include "editor/timeline/TimelineMedia.h"
#include "editor/timeline/TimelinePalette.h"
#include "editor/timeline/TimelineSymbols.h"
#include "editor/timeline/WindowedCanvas.h"
#include "model/project/edit/TimelineLane.h"

namespace mirovan {

namespace {

// A line one point wide at a fractional x, filled as the two whole columns it straddles,
// each with its share of the colour: what antialiasing draws, at a fraction of its cost
// per line (a song looped through an hour has a seam every few points).
void fillStraddlingLine(QPainter& painter, double x, double top, double height, QColor color) {
    const double left = std::floor(x);
    // At x = 10.25, column 10 gets 75% of the alpha and column 11 gets 25%.
    const double share = x - left;
    const double alpha = color.alphaF();
    color.setAlphaF(float(alpha * (1 - share)));
    painter.fillRect(QRectF(left, top, 1, height), color);
    // A line at a whole x lies in one column, so the second fill is left out.
    if (share > 0) {
        color.setAlphaF(float(alpha * share));
        painter.fillRect(QRectF(left + 1, top, 1, height), color);
    }
}

}  // namespace

MusicLaneTrack::MusicLaneTrack(EditorModel& editor, TimelineMedia* media, TimelineScroll& scroll, QWidget* parent)
    : LaneWidget(parent), m_editor(editor), m_media(media), m_scroll(scroll) {
    // Without tracking, Qt sends moves only while a button is down, and the hover state and edge
    // cursor would not update.
    setMouseTracking(true);
    setToolTip(QStringLiteral("Drag to move the song. Drag its left edge to skip the song's intro."));
    m_empty = new QWidget(this);
    auto* row = new QHBoxLayout(m_empty);
    row->setContentsMargins(int(TimelineScale::kInset + 4), 0, 0, 0);
    row->setSpacing(8);
    auto* add = new QPushButton(QStringLiteral("+ Add Music…"), m_empty);
    add->setFlat(true);
    add->setFocusPolicy(Qt::TabFocus);
    QObject::connect(add, &QPushButton::clicked, this, [this] { m_editor.view.isChoosingMusic = true; });
    row->addWidget(add);
    auto* prompt = new MusicPromptButton(m_editor, m_empty);
    prompt->setFlat(true);
    prompt->setFocusPolicy(Qt::TabFocus);
    row->addWidget(prompt);
    auto* hint = new QLabel(QStringLiteral("or drop a song here"), m_empty);
    hint->setTextFormat(Qt::PlainText);
    hint->setForegroundRole(QPalette::PlaceholderText);
    row->addWidget(hint);
    row->addStretch();
    reload();
}

void MusicLaneTrack::reload() {
    const bool hasSong = m_editor.edits().audio.music.has_value();
    m_empty->setVisible(!hasSong);
    m_empty->setGeometry(0, 0, 640, int(kHeight));
}

// The playable length of one pass, after the skipped intro: a song of 180 s with a skip of 30
// gives 150. While the song's duration is unknown, the edit's length stands in for it. The floor
// of 0.1 keeps the result positive, which the loop code needs because it divides by it and steps
// along it.
double MusicLaneTrack::songLength(const MusicTrack& track) const {
    const double duration = m_editor.view.musicDuration.get().value_or(m_editor.outputDuration());
    return std::max(0.1, duration - track.skip);
}

std::optional<QRectF> MusicLaneTrack::blockRect() const {
    const auto& music = m_editor.edits().audio.music;
    if (!music)
        return std::nullopt;
    const double d = m_editor.outputDuration();
    // In an edit of 60 s, a song of 30 s placed at 10 covers 50 s when looped and 30 s when not;
    // placed at 45 it is cut to 15 either way.
    const double shown = music->loops ? d - music->offset : std::min(d - music->offset, songLength(*music));
    // However short the song or far out the zoom, the block stays 12 points wide so that it can
    // still be grabbed.
    const double width = std::max(12.0, std::max(0.1, shown) * scale().pointsPerSecond);
    return QRectF(scale().xForTime(music->offset), (kHeight - 28) / 2, width, 28);
}

std::vector<double> MusicLaneTrack::seamTimes() const {
    std::vector<double> seams;
    const auto& music = m_editor.edits().audio.music;
    auto rect = blockRect();
    if (!music || !rect || !music->loops)
        return seams;
    const double length = songLength(*music);
    // A seam is listed only strictly inside the block. With an offset of 5, a length of 20, 10
    // points per second and a block 450 wide, seams fall 200 and 400 points in, giving times 25
    // and 45; the next, at 600, ends the loop.
    for (int k = 1; k * length * scale().pointsPerSecond < rect->width(); ++k)
        seams.push_back(music->offset + k * length);
    return seams;
}

void MusicLaneTrack::paintEvent(QPaintEvent* event) {
    const auto& music = m_editor.edits().audio.music;
    const auto exact = blockRect();
    if (!music || !exact)
        return;
    // Whole points keep antialiasing to the rounded corners.
    const std::optional<QRectF> rect = snappedToPoints(*exact);
    const auto visible = windowedRange(m_scroll.window.get(), rect->left(), rect->width());
    if (!visible)
        return;
    // From here on x is measured from the block's left edge. `lo` and `hi` bound the part that is
    // both in the scroll window and exposed by this event; the added 1 is there because
    // `QRect::right()` names the last column, not the edge after it.
    const double lo = std::max(visible->lower, event->rect().left() - rect->left());
    const double hi = std::min(visible->upper, event->rect().right() + 1 - rect->left());
    const double w = rect->width();
    const double h = rect->height();
    const double pps = scale().pointsPerSecond;
    const QColor color = LanePalette::music();
    const auto selection = m_editor.selection().get();
    const bool selected = selection && selection->kind == EditorSelection::Kind::music;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(rect->topLeft());
    painter.setPen(selected ? QPen(palette().color(QPalette::Highlight), 1.5) : Qt::NoPen);
    painter.setBrush(LanePalette::withAlpha(color, selected ? 0.24 : 0.14));
    // Inset by half the selection pen's width, so the outline stays inside the block.
    painter.drawRoundedRect(QRectF(0.75, 0.75, w - 1.5, h - 1.5), 6, 6);
    const double length = songLength(*music);
    if (music->loops) {
        // Only the seams in the exposed span: a song looped through a long project has a
        // seam every few points, and a playhead step exposes two narrow strips.
        const double period = length * pps;
        const QColor seam = LanePalette::withAlpha(color, 0.7);
        painter.setRenderHint(QPainter::Antialiasing, false);
        // Starts at the first seam whose columns can reach `lo`: with `lo` at 101 and a period of
        // 30, k is 3 + 1 = 4, at 120. The lower limit of 1 leaves out the block's own start, which
        // is no seam.
        for (int k = std::max(1, int(std::floor((lo - 1) / period)) + 1); std::min(hi, w) > k * period; ++k)
            fillStraddlingLine(painter, k * period, 3, h - 6, seam);
        painter.setRenderHint(QPainter::Antialiasing);
    }
    if (m_media && m_media->musicWaveform.get()) {
        const Waveform& waveform = *m_media->musicWaveform.get();
        QPainterPath bars;
        const double right = std::min(hi, w - 4);
        // Bars sit on a fixed grid of 4, 7, 10 and so on, and `lo` is rounded down to it: 100 and
        // 101 both start at 100. Starting at `lo` itself would shift the bars with each partial
        // repaint.
        for (double x = std::max(4.0, std::floor((lo - 4) / 3) * 3 + 4); right > x + 2; x += 3) {
            const double t = x / pps;
            // Maps time since the block's start to a place in the song. Looped with a length of 20
            // and a skip of 5, 47 s in is 7 s into the third pass, so the waveform is read at 12.
            const double s = (music->loops ? std::fmod(t, length) : t) + music->skip;
            const double a = waveform.peak(s, s + 3 / pps) * music->volume / 1.2;
            // The height is capped at the block less 6 points, and silence still leaves a bar of 1
            // point. At volume 1, a peak of 0.6 gives a = 0.5, or 11 points in a block 28 high.
            const double bar = a > 1 ? std::max(1.0, h - 6) : std::max(1.0, (h - 6) * a);
            bars.addRoundedRect(QRectF(x, h / 2 - bar / 2, 2, bar), 1, 1);
        }
        painter.fillPath(bars, LanePalette::withAlpha(color, 0.85));
    }
    QFont font = painter.font();
    font.setPointSizeF(11);
    font.setWeight(QFont::Medium);
    painter.setFont(font);
    const QString title = symbolGlyph(music->loops ? QStringLiteral("repeat") : QStringLiteral("music.note")) +
                          QStringLiteral(" ") + QString::fromStdString(music->title);
    // The 12 extra points are the text's padding, 6 on each side; a narrow block shortens the
    // badge instead of letting it run past the end.
    const double textWidth = std::min(w - 6, QFontMetricsF(font).horizontalAdvance(title) + 12);
    const QRectF badge(6, h / 2 - 9, std::max(0.0, textWidth), 18);
    painter.setClipRect(QRectF(0, 0, w, h));
    painter.setPen(Qt::NoPen);
    painter.setBrush(LanePalette::withAlpha(Qt::black, 0.45));
    painter.drawRoundedRect(badge, 9, 9);
    painter.setPen(Qt::white);
    painter.drawText(badge.adjusted(6, 0, -6, 0), Qt::AlignVCenter | Qt::AlignLeft, title);
    BlockPainting::paintEdgeHandle(painter, QRectF(0, 0, BlockPainting::kHandleWidth, h), selected || m_isHovering,
                                   LanePalette::withAlpha(Qt::white, 0.9), false);
}

void MusicLaneTrack::mousePressEvent(QMouseEvent* event) {
    const auto rect = blockRect();
    if (event->button() != Qt::LeftButton || !rect || !rect->contains(event->position()))
        return;
    m_press = event->position();
    // Decided once at the press, so the drag stays an edge drag or a move wherever the pointer
    // goes next.
    m_pressOnEdge = event->position().x() < rect->left() + BlockPainting::kHandleWidth;
}

void MusicLaneTrack::mouseMoveEvent(QMouseEvent* event) {
    if (!m_press) {
        const auto rect = blockRect();
        const bool over = rect && rect->contains(event->position());
        if (over != m_isHovering) {
            m_isHovering = over;
            update();
        }
        setCursor(over && event->position().x() < rect->left() + BlockPainting::kHandleWidth ? Qt::SizeHorCursor
                                                                                              : Qt::ArrowCursor);
        return;
    }
    const double dx = event->position().x() - m_press->x();
    // Movement below 2 points still counts as a click. Once a drag has begun the threshold no
    // longer applies, so the song can be brought back to exactly where it was.
    if (!m_dragOrigin && std::abs(dx) < 2)
        return;
    // Holding Control turns snapping off, and can be pressed or released in mid-drag.
    dragTo(dx, m_pressOnEdge, !(event->modifiers() & Qt::ControlModifier));
}

void MusicLaneTrack::dragTo(double dx, bool isEdge, bool snaps) {
    const auto& music = m_editor.edits().audio.music;
    if (!music)
        return;
    // The first call of a drag records where the song stood. Later calls add the whole distance to
    // that origin and not to the current value, so snapping and clamping on the way do not build
    // up.
    if (!m_dragOrigin) {
        m_dragOrigin = DragOrigin{music->offset, music->skip};
        m_editor.setSelection(EditorSelection::music());
        m_editor.view.isDraggingBlock = true;
    }
    const DragOrigin origin = *m_dragOrigin;
    const double pps = scale().pointsPerSecond;
    const double proposed = origin.offset + dx / pps;
    auto candidates = m_editor.timing().snapCandidates();
    candidates.push_back(m_editor.playhead());
    // The reach of 8 points is turned into seconds, so it feels the same at each zoom: 0.2 s at 40
    // points per second.
    const auto snapped = snapTime(candidates, proposed, snaps ? 8 / pps : 0);
    const double d = m_editor.outputDuration();
    // Keeps the start at least 0.5 s before the end of the edit: at most 59.5 in an edit of 60 s.
    // In an edit shorter than that the outer limit is 0.
    const double offset = std::min(std::max(0.0, d - 0.5), std::max(0.0, snapped.value_or(proposed)));
    m_editor.view.snapGuide = snapped ? std::optional(offset) : std::nullopt;
    double requestedOffset = offset;
    double requestedSkip = origin.skip;
    if (isEdge) {
        // Offset and skip change by the same amount, so the rest of the song stays where it was
        // against the picture. The skip cannot fall below zero: from offset 10 and skip 4,
        // dragging 6 s to the left gives a delta of -4, so offset 6 and skip 0.
        const double delta = std::max(offset - origin.offset, -origin.skip);
        requestedOffset = origin.offset + delta;
        requestedSkip = origin.skip + delta;
    }
    // An unknown duration is passed on as infinity here, unlike in `songLength`, where the edit's
    // length takes its place.
    const double songDuration = m_editor.view.musicDuration.get().value_or(std::numeric_limits<double>::infinity());
    m_editor.music().editMusic("music-move", [&](MusicTrack& track) {
        m_editor.music().placeMusic(track, requestedOffset, requestedSkip, songDuration);
    });
}

void MusicLaneTrack::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !m_press)
        return;
    m_press.reset();
    // A drag has already selected the song in `dragTo`, so only a plain click has to do it here.
    if (!m_dragOrigin) {
        m_editor.setSelection(EditorSelection::music());
        return;
    }
    // Ends what `dragTo` began; the next drag must find no origin, or it would start from this
    // one's.
    m_dragOrigin.reset();
    m_editor.view.snapGuide = std::nullopt;
    m_editor.view.isDraggingBlock = false;
}

void MusicLaneTrack::leaveEvent(QEvent*) {
    m_isHovering = false;
    update();
}

void MusicLaneTrack::contextMenuEvent(QContextMenuEvent* event) {
    const auto& music = m_editor.edits().audio.music;
    const auto rect = blockRect();
    if (!music || !rect || !rect->contains(event->pos()))
        return;
    QMenu menu(this);
    QAction* loops = menu.addAction(QStringLiteral("Loop to Fill the Video"));
    loops->setCheckable(true);
    loops->setChecked(music->loops);
    // Connected after `setChecked`, so showing the current state does not itself count as a toggle
    // and edit the song.
    QObject::connect(loops, &QAction::toggled, &menu, [this](bool on) {
        m_editor.music().editMusic(std::nullopt, [on](MusicTrack& track) { track.loops = on; });
    });
    menu.addAction(QStringLiteral("Start at Playhead"), [this] {
        // Read when the entry is chosen, not when the menu opens.
        const double playhead = m_editor.playhead();
        m_editor.music().editMusic(std::nullopt, [playhead](MusicTrack& track) { track.offset = playhead; });
    });
    menu.addSeparator();
    menu.addAction(QStringLiteral("Replace Music…"), [this] { m_editor.view.isChoosingMusic = true; });
    menu.addAction(QStringLiteral("Copy Music Prompt"), [this] { m_editor.music().copyMusicPrompt(); });
    menu.addSeparator();
    menu.addAction(QStringLiteral("Remove Music"), [this] { m_editor.music().removeMusic(); });
    menu.exec(event->globalPos());
}

}  // namespace mirovan
