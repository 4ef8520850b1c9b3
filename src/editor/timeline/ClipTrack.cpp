/*
 * Draws the recording's slices as blocks on the timeline and turns mouse input on them into edits
 * of the project. A reload copies the slices and cuts out of the model, and painting, hit testing
 * and menus work from those copies, so an index is good only until the next reload. A press notes
 * the slice and perhaps an edge, movement past a small threshold builds a proposed slice, and the
 * release commits it as one edit. While a trim runs, the proposal is drawn in place of the stored
 * slice and the cut badges are neither drawn nor hit.
 */
#include "editor/timeline/ClipTrack.h"

#include <QContextMenuEvent>
#include <QHelpEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolTip>

#include <algorithm>
#include <cmath>

#include "editor/model/ClockText.h"
#include "editor/model/EditorModel.h"
#include "editor/timeline/BlockBackgrounds.h"
#include "editor/timeline/BlockPainting.h"
#include "editor/timeline/CutBadge.h"
#include "editor/timeline/PaintedPicture.h"
#include "editor/timeline/ThumbnailStrip.h"
#include "editor/timeline/TimelineMedia.h"
#include "editor/timeline/TimelinePalette.h"
#include "editor/timeline/TimelineSymbols.h"
#include "platform/core/NumberFormat.h"

namespace mirovan {

namespace {

constexpr double kShortestSlice = 0.05;
// A sixtieth of a second, taken off a trailing edge so that the playhead lands just inside the
// slice and not on its end.
constexpr double kFrame = 1.0 / 60;

QString speedText(double speed) { return QString::fromStdString(formatShortest(speed)) + QStringLiteral("×"); }

std::string upperId(const Uuid& id) { return id.text(); }

}  // namespace

ClipTrack::ClipTrack(EditorModel& editor, TimelineMedia* media, TimelineScroll& scroll, QWidget* parent)
    : LaneWidget(parent), m_editor(editor), m_media(media), m_scroll(scroll) {
    // Hovering needs move events while no button is held, which Qt sends only with tracking on.
    setMouseTracking(true);
    reload();
}

void ClipTrack::reload() {
    // The map and the cuts come from the same slice list and are replaced together, so that blocks
    // and badges agree.
    m_map = TimelineMap(m_editor.edits().slices);
    m_cuts = SliceEdits::cuts(m_editor.edits().slices, m_editor.recordingDuration());
}

// Gives the block's place in lane coordinates, using the proposed slice while that slice is being
// trimmed. Other blocks stay where m_map puts them, because the drag doesn't touch the map.
QRectF ClipTrack::blockRect(std::size_t index) const {
    ClipSlice slice = m_map.slices()[index];
    double start = m_map.outputStart(index);
    if (m_trimOrigin && m_trimOrigin->slice.id == slice.id) {
        if (m_trimmed)
            slice = *m_trimmed;
        // Source seconds become output seconds by dividing by the speed: trimming 2 s off the
        // start at double speed moves the block right by 1 s. When the start is pulled earlier the
        // shift is held at 0, so the left edge stays put and the block grows to the right.
        start += std::max(0.0, slice.start - m_trimOrigin->slice.start) / slice.speed;
    }
    const double pps = scale().pointsPerSecond;
    // One point is left free on each side: a 3 s slice at 20 points per second is 58 points wide.
    // Very short slices keep 4 points so they can still be seen and hit, and may then overlap
    // their neighbours.
    const double width = std::max(4.0, slice.outputLength() * pps - 2);
    return {start * pps + scale().inset + 1, (kHeight - kBlockHeight) / 2, width, kBlockHeight};
}

std::optional<QRectF> ClipTrack::sliceRect(const Uuid& id) const {
    for (std::size_t i = 0; i < m_map.slices().size(); ++i) {
        if (m_map.slices()[i].id == id)
            return blockRect(i);
    }
    return std::nullopt;
}

std::optional<std::size_t> ClipTrack::sliceAt(const QPointF& point) const {
    // Widening by one point a side closes the two-point gap between neighbours. Where blocks
    // overlap, the earlier slice wins.
    for (std::size_t i = 0; i < m_map.slices().size(); ++i) {
        // The edge handles reach 5 points past a narrow block's drawn edge.
        if (blockRect(i).adjusted(-1, 0, 1, 0).contains(point))
            return i;
    }
    return std::nullopt;
}

std::optional<std::size_t> ClipTrack::cutAt(const QPointF& point) const {
    // Badges aren't painted during a trim, so they mustn't answer the pointer either.
    if (m_trimOrigin)
        return std::nullopt;
    for (std::size_t i = 0; i < m_cuts.size(); ++i) {
        if (CutBadge::rect(m_cuts[i], scale()).contains(point))
            return i;
    }
    return std::nullopt;
}

// Paints from back to front: the ghost of a slice being trimmed, the blocks, then the cut badges.
// Plain narrow blocks and plain badges are queued in m_runs, and the queue is flushed whenever
// something must be drawn individually.
void ClipTrack::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    const double pps = scale().pointsPerSecond;
    const XRange window = m_scroll.window.get();
    auto selection = m_editor.selection().get();
    // The ghost shows the place and length the slice had when the trim began. It is drawn first so
    // that the live block covers it.
    if (m_trimOrigin) {
        const QRectF ghost(m_trimOrigin->placed * pps + scale().inset + 1, (kHeight - kBlockHeight) / 2,
                           std::max(4.0, m_trimOrigin->slice.outputLength() * pps - 2), kBlockHeight);
        painter.save();
        QPainterPath shape;
        shape.addRoundedRect(ghost, 8, 8);
        painter.setClipPath(shape);
        painter.fillRect(ghost, LanePalette::withAlpha(LanePalette::clip(), 0.1));
        painter.setOpacity(0.3);
        if (m_media)
            paintThumbnailStrip(painter, *m_media, m_trimOrigin->slice, pps, window, ghost);
        painter.setOpacity(1);
        painter.setRenderHint(QPainter::Antialiasing);
        QPen dashed(LanePalette::withAlpha(LanePalette::clip(), 0.5), 1);
        dashed.setDashPattern({4, 3});
        painter.setPen(dashed);
        painter.setBrush(Qt::NoBrush);
        // The half-point inset keeps the one-point pen inside the ghost's edge, and the radius
        // shrinks with it from 8 to 7.5 so the corners stay parallel.
        painter.drawRoundedRect(ghost.adjusted(0.5, 0.5, -0.5, -0.5), 7.5, 7.5);
        painter.restore();
    }
    QFont font = painter.font();
    font.setPointSizeF(11);
    font.setWeight(QFont::Medium);
    const QRectF exposed(event->rect());
    // Looked up once: a widget finds both through its window.
    const double ratio = pixelRatioOf(painter);
    const QColor accent = palette().color(QPalette::Highlight);
    const QColor color = LanePalette::clip();
    const bool hasFilmstrip = m_media && !m_media->thumbnails().empty();
    // Only blocks that are neither selected nor hovered are queued, so their picture depends on
    // the snapped size alone.
    const PictureRuns::PictureOf plainBackground = [&](std::size_t i) -> const QImage& {
        return m_backgrounds.picture(snappedToPoints(blockRect(i)).size(), {color, false, false, false, false, 8},
                                     accent, ratio);
    };
    for (std::size_t i = 0; i < m_map.slices().size(); ++i) {
        ClipSlice slice = m_map.slices()[i];
        // Until the first proposal exists, the stored slice is drawn even though a trim has begun.
        if (m_trimOrigin && m_trimmed && m_trimOrigin->slice.id == slice.id)
            slice = *m_trimmed;
        const QRectF exact = blockRect(i);
        // Blocks outside the scroll window are skipped before any snapping or queueing; the
        // exposed area is tested separately further down.
        if (exact.right() < window.lower || exact.left() > window.upper)
            continue;
        const QRectF rect = snappedToPoints(exact);
        const bool selected = selection && selection->kind == EditorSelection::Kind::slice && selection->id == slice.id;
        const bool hovered = m_hovered == slice.id;
        const BlockPainting::Background look{color, selected, hovered, false, false, 8};
        // Handles show on a selected or hovered block; a block this narrow has no label.
        if (!hasFilmstrip && !selected && !hovered && !hasRoomForLabel(rect)) {
            m_runs.add(rect.toRect(), i);
            continue;
        }
        // Queued blocks lie to the left of this one and must reach the painter first. Blocks at
        // the 4-point minimum can overlap, and drawing out of turn would change which one is on
        // top.
        m_runs.flush(painter, event->rect(), plainBackground);
        if (!exact.intersects(exposed))
            continue;
        // The rounded clip costs more than the rest of a narrow block: made only for a
        // filmstrip to cut.
        if (hasFilmstrip) {
            painter.save();
            QPainterPath shape;
            shape.addRoundedRect(rect, 8, 8);
            painter.setClipPath(shape);
            paintThumbnailStrip(painter, *m_media, slice, pps, window, rect);
            painter.restore();
        }
        // The background goes over the filmstrip, since its outline and accent ring would
        // otherwise be hidden by the thumbnails.
        m_backgrounds.paint(painter, rect.toRect(), look, accent, ratio);
        paintSliceLabel(painter, slice, rect, font);
        const double strip = BlockPainting::kHandleWidth;
        const QColor tint = LanePalette::withAlpha(Qt::white, 0.9);
        BlockPainting::paintEdgeHandle(painter, QRectF(rect.left(), rect.top(), strip, rect.height()),
                                       selected || hovered, tint, false);
        BlockPainting::paintEdgeHandle(painter, QRectF(rect.right() - strip, rect.top(), strip, rect.height()),
                                       selected || hovered, tint, false);
    }
    // Blocks still waiting must be painted before any badge is queued, because the badges use the
    // same m_runs with a different picture source.
    m_runs.flush(painter, event->rect(), plainBackground);
    if (!m_trimOrigin) {
        const PictureRuns::PictureOf plainBadge = [&](std::size_t) -> const QImage& {
            return badgePicture(false, ratio);
        };
        const QPoint margin(CutBadge::kPictureMargin, CutBadge::kPictureMargin);
        for (std::size_t i = 0; i < m_cuts.size(); ++i) {
            // The rect grows by the margin to match the badge picture, which is 14 + 2 × 2 = 18
            // points on a side.
            const QRect badge = snappedToPoints(CutBadge::rect(m_cuts[i], scale()))
                                    .adjusted(-margin.x(), -margin.y(), margin.x(), margin.y());
            // With no cut hovered the optional is empty and unequal to every index, so all badges
            // are queued.
            if (m_hoveredCut != i) {
                m_runs.add(badge, i);
                continue;
            }
            m_runs.flush(painter, event->rect(), plainBadge);
            if (badge.intersects(event->rect()))
                painter.drawImage(badge.topLeft(), badgePicture(true, ratio));
        }
        m_runs.flush(painter, event->rect(), plainBadge);
    }
}

// Keeps one picture for each hover state, with false and true as the array index. It is drawn
// again when still empty or when the pixel ratio changes, as it does when the window moves to a
// screen of another density.
const QImage& ClipTrack::badgePicture(bool isHovering, double pixelRatio) {
    QImage& picture = m_badgePictures[isHovering];
    if (picture.isNull() || picture.devicePixelRatio() != pixelRatio)
        picture = CutBadge::picture(isHovering, pixelRatio);
    return picture;
}

// A cheap test that holds for blocks wider than 22 points. It rules labels out but doesn't promise
// one, since the text is measured only in paintSliceLabel; paintEvent also uses it to decide which
// blocks may be queued.
bool ClipTrack::hasRoomForLabel(const QRectF& rect) {
    // The capsule sits 5 points inside the block with 6 points of padding around its text.
    return rect.width() - 10 > 12;
}

void ClipTrack::paintSliceLabel(QPainter& painter, const ClipSlice& slice, const QRectF& rect, const QFont& font) {
    if (!hasRoomForLabel(rect))
        return;
    const QString film = symbolGlyph(QStringLiteral("film"));
    QString extras;
    if (slice.speed != 1)
        extras += QStringLiteral(" ") + speedText(slice.speed);
    if (slice.hidesPointer)
        extras += QStringLiteral(" ") + symbolGlyph(QStringLiteral("hand.raised.slash"));
    // Candidates run from fullest to barest. A slice at double speed tries symbol, length and
    // speed, then symbol and speed, then speed alone, then the symbol alone.
    std::vector<QString> labels{
        film + QStringLiteral(" ") + QString::fromStdString(formatClock(slice.outputLength())) + extras, film + extras};
    if (slice.speed != 1)
        labels.push_back(speedText(slice.speed));
    labels.push_back(film);
    // The 10 and the 6 must match the capsule below, which starts 5 points inside the block and
    // adds 12 points to the text's width.
    const QString label = BlockPainting::firstThatFits(font, labels, rect.width() - 10, 6);
    if (label.isEmpty())
        return;
    painter.save();
    painter.setFont(font);
    const double textWidth = QFontMetricsF(font).horizontalAdvance(label) + 12;
    const QRectF capsule(rect.left() + 5, rect.center().y() - 9, textWidth, 18);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(LanePalette::withAlpha(Qt::black, 0.5));
    painter.drawRoundedRect(capsule, 9, 9);
    painter.setPen(Qt::white);
    painter.drawText(capsule, Qt::AlignCenter, label);
    painter.restore();
}

// Tests badges before blocks, because a badge lies on top of them. Clicking a badge restores its
// cut at once and leaves no press behind, so the release that follows does nothing.
void ClipTrack::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    if (auto cut = cutAt(event->position())) {
        // A copy of the cut is passed, since the edit can lead to a reload that replaces m_cuts
        // while the call is still running.
        CutBadge::restore(m_editor, SliceCut(m_cuts[*cut]));
        return;
    }
    auto index = sliceAt(event->position());
    if (!index)
        return;
    const QRectF rect = blockRect(*index);
    Press press{event->position(), m_map.slices()[*index].id, std::nullopt};
    // The start strip is tested first, so on a block narrower than 20 points, where the strips
    // overlap, it wins. In a 16-point block, x = 7 grips the start and x = 12 the end.
    if (event->position().x() < rect.left() + BlockPainting::kHandleWidth)
        press.edge = Edge::start;
    else if (event->position().x() > rect.right() - BlockPainting::kHandleWidth)
        press.edge = Edge::end;
    m_press = press;
}

// Without a press of its own or a held left button, a move only updates hover and cursor.
// Otherwise it drives the trim.
void ClipTrack::mouseMoveEvent(QMouseEvent* event) {
    if (!(event->buttons() & Qt::LeftButton) || !m_press) {
        auto index = sliceAt(event->position());
        // The slice is remembered by id, so the hover still means the same slice after indices
        // change.
        m_hovered = index ? std::optional(m_map.slices()[*index].id) : std::nullopt;
        m_hoveredCut = cutAt(event->position());
        bool onEdge = false;
        if (index) {
            const QRectF rect = blockRect(*index);
            onEdge = event->position().x() < rect.left() + BlockPainting::kHandleWidth ||
                     event->position().x() > rect.right() - BlockPainting::kHandleWidth;
        }
        setCursor(onEdge ? Qt::SizeHorCursor : Qt::ArrowCursor);
        update();
        return;
    }
    // A press in the middle of a block never drags; it is left for the release to select the
    // slice.
    if (!m_press->edge)
        return;
    const double dx = event->position().x() - m_press->at.x();
    // Movement under 2 points counts as a click. The threshold applies only until the trim starts,
    // so dragging back to the press point is followed exactly.
    if (!m_trimOrigin && std::abs(dx) < 2 && std::abs(event->position().y() - m_press->at.y()) < 2)
        return;
    trimTo(dx);
}

// Updates the proposal for a drag of dx points from where the button went down. Each call starts
// again from the slice saved at the first call, so rounding and limits don't add up over the drag.
void ClipTrack::trimTo(double dx) {
    if (!m_trimOrigin || m_trimOrigin->slice.id != m_press->id) {
        const auto& slices = m_map.slices();
        auto found = std::find_if(slices.begin(), slices.end(), [&](const ClipSlice& s) { return s.id == m_press->id; });
        if (found == slices.end())
            return;
        // The scale is saved with the slice, so a zoom change halfway through doesn't alter how
        // far the same pointer distance trims.
        m_trimOrigin = TrimOrigin{*found, scale().pointsPerSecond,
                                  m_map.outputStart(static_cast<std::size_t>(found - slices.begin())), *m_press->edge};
        m_editor.setSelection(EditorSelection::slice(found->id));
    }
    const TrimOrigin origin = *m_trimOrigin;
    const ClipSlice& o = origin.slice;
    // Points become output seconds, then source seconds: 40 points at 20 points per second and
    // double speed are 4 s of recording.
    const double delta = dx / origin.pointsPerSecond * o.speed;
    const bool trailing = origin.edge == Edge::end;
    // Works on a copy of the edits, so the document stays as it was until endTrim.
    ProjectEdits proposal = m_editor.edits();
    // The preview uses the same trimSlice as the final edit, so the block on screen obeys the
    // limits that the release will apply.
    EditorBlockTiming::trimSlice(proposal, o.id, trailing ? o.start : o.start + delta, trailing ? o.end + delta : o.end,
                                 m_editor.recordingDuration());
    auto found = std::find_if(proposal.slices.begin(), proposal.slices.end(),
                              [&](const ClipSlice& s) { return s.id == o.id; });
    if (found == proposal.slices.end())
        return;
    m_trimmed = *found;
    // The playhead follows only while the slice stays within its old range. The model still has
    // the old slices, so material beyond their edges has no output time yet.
    if (found->start >= o.start && found->end <= o.end) {
        // For a block placed at 5 s whose source start is 10, dragging the end to 14 at double
        // speed gives 5 + 4 / 2 less a frame, about 6.98 s.
        const double target = trailing ? origin.placed + (found->end - o.start) / o.speed - kFrame
                                       : origin.placed + std::max(0.0, found->start - o.start) / o.speed;
        const double limit = m_editor.outputDuration();
        m_editor.playback().stop();
        m_editor.setPlayhead(std::min(limit, std::max(0.0, target)));
    }
    update();
}

void ClipTrack::endTrim() {
    // With no proposal there is nothing to commit, so the state is cleared without an edit.
    if (!m_trimOrigin || !m_trimmed) {
        m_trimOrigin.reset();
        m_trimmed.reset();
        return;
    }
    // Both are emptied before the edit, so that any repaint or relayout it sets off shows the
    // stored slice and not the ghost and proposal.
    const TrimOrigin origin = *std::exchange(m_trimOrigin, std::nullopt);
    const ClipSlice trimmed = *std::exchange(m_trimmed, std::nullopt);
    const double limit = m_editor.recordingDuration();
    // The trimmed bounds are applied to the current edits instead of writing the proposal's copy
    // back, so other changes made during the drag are kept.
    m_editor.edit("trim-" + upperId(origin.slice.id), [&](ProjectEdits& e) {
        EditorBlockTiming::trimSlice(e, origin.slice.id, trimmed.start, trimmed.end, limit);
    });
    // After trimming the end the playhead goes to the last frame of the slice; after trimming the
    // start it goes to the slice's first moment.
    const double advance = origin.edge == Edge::end ? trimmed.outputLength() - kFrame : 0;
    m_editor.playback().stop();
    m_editor.setPlayhead(std::min(m_editor.outputDuration(), std::max(0.0, origin.placed + advance)));
    reload();
    update();
}

void ClipTrack::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !m_press)
        return;
    // The press is taken out first, so each press is handled by one release. If movement never
    // became a trim, the release counts as a click and selects the slice, even on an edge.
    const Press press = *std::exchange(m_press, std::nullopt);
    if (m_trimOrigin) {
        endTrim();
        return;
    }
    m_editor.setSelection(EditorSelection::slice(press.id));
}

void ClipTrack::leaveEvent(QEvent*) {
    // No further move events come once the pointer has left, so the hover has to be cleared here.
    m_hovered.reset();
    m_hoveredCut.reset();
    update();
}

void ClipTrack::buildMenu(QMenu& menu, const ClipSlice& slice) {
    QMenu* speeds = menu.addMenu(QStringLiteral("Speed"));
    EditorModel& editor = m_editor;
    // The actions keep the id by value, because the slice reference may not survive an edit that
    // reloads the lane.
    const Uuid id = slice.id;
    for (double speed : {0.5, 1.0, 1.5, 2.0, 4.0, 8.0}) {
        speeds->addAction(speedText(speed), [&editor, id, speed] {
            editor.edit(std::nullopt, [&](ProjectEdits& e) { e.slices = SliceEdits::settingSpeed(e.slices, id, speed); });
        });
    }
    QAction* hides = menu.addAction(QStringLiteral("Hide Touches"));
    hides->setCheckable(true);
    // The check mark is set before the signal is connected; the other way round, opening the menu
    // on a slice that hides touches would already make an edit.
    hides->setChecked(slice.hidesPointer);
    QObject::connect(hides, &QAction::toggled, &menu, [&editor, id](bool on) {
        editor.edit(std::nullopt,
                    [&](ProjectEdits& e) { e.slices = SliceEdits::settingHidesPointer(e.slices, id, on); });
    });
    // The playhead is in output time and is converted to source time for the split. The cut falls
    // at the playhead, wherever the menu was opened.
    menu.addAction(QStringLiteral("Split at Playhead"),
                   [&editor] { editor.timing().editSplitSlices(editor.timeline().sourceTime(editor.playhead())); });
    menu.addSeparator();
    QAction* remove = menu.addAction(QStringLiteral("Delete Part"), [&editor, id] {
        // deleteSelection works on the selection, so the clicked slice must be selected first.
        editor.setSelection(EditorSelection::slice(id));
        editor.selecting().deleteSelection();
    });
    // Deleting is offered only while another slice would remain.
    remove->setEnabled(editor.edits().slices.size() >= 2);
}

void ClipTrack::contextMenuEvent(QContextMenuEvent* event) {
    auto index = sliceAt(event->pos());
    if (!index)
        return;
    QMenu menu(this);
    buildMenu(menu, m_map.slices()[*index]);
    menu.exec(event->globalPos());
}

bool ClipTrack::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        // Only badges have a tooltip. Elsewhere an open one is hidden, and in both cases the event
        // ends here without reaching the base class.
        if (auto cut = cutAt(help->pos()))
            QToolTip::showText(help->globalPos(), CutBadge::helpText(m_cuts[*cut]), this);
        else
            QToolTip::hideText();
        return true;
    }
    return LaneWidget::event(event);
}

}  // namespace mirovan
