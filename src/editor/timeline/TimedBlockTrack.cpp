/*
 * Draws one lane of timed blocks and turns pointer input into calls to the lane's functions.
 * `reload` fetches a fresh lane from the source and `place` turns its recording times into
 * rectangles, from which painting, hit testing and help all work. A press is only recorded; enough
 * movement turns it into a drag, and the release ends that drag, presses a suggestion button,
 * selects the block or goes to the add ghost. Those calls may change the model and so rebuild the
 * lane in the middle of a handler, which is why `call` and the local copies of ids exist.
 */
#include "editor/timeline/TimedBlockTrack.h"

#include <QContextMenuEvent>
#include <QDateTime>
#include <QHelpEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>
#include <QToolTip>

#include <algorithm>
#include <cmath>

#include "editor/timeline/BlockBackgrounds.h"
#include "editor/timeline/BlockLabel.h"
#include "editor/timeline/BlockPainting.h"
#include "editor/timeline/PaintedPicture.h"
#include "editor/timeline/SuggestionActions.h"
#include "editor/timeline/TimelinePalette.h"
#include "ui/MixedColor.h"

namespace mirovan {

namespace {

constexpr double kDragDistance = 2;
constexpr double kCheckReach = 8;

// Calls a copy: the call may change the model, which rebuilds the lane and its actions.
template <class Action, class... Args>
void call(const Action& action, Args&&... args) {
    // An empty action is skipped. Only the function is copied, while the arguments are passed on
    // by reference, so an id must not be one that lives inside the lane's blocks.
    if (auto copy = action)
        copy(std::forward<Args>(args)...);
}

bool extendsSelection(Qt::KeyboardModifiers modifiers) {
    return modifiers & (Qt::ShiftModifier | Qt::ControlModifier);
}

}  // namespace

TimedBlockTrack::TimedBlockTrack(std::function<TimedBlockLane()> source, QWidget* parent)
    : LaneWidget(parent), m_source(std::move(source)) {
    // Without tracking, moves arrive only while a button is held, and neither hovering nor the
    // ghost would work.
    setMouseTracking(true);
    // Calls the source during construction, so the source must be usable by then; an override of
    // `reload` in a subclass would not run here.
    reload();
}

// Replacing the lane leaves the block pointers in `m_placed` dangling until `place` has run, so
// nothing may paint or look up a block in between.
void TimedBlockTrack::reload() {
    m_lane = m_source();
    m_map = TimelineMap(m_lane.timeline);
    place();
}

// Rebuilds everything derived from the lane, the map and the scale: the ghost's own copies of the
// lane's settings and the rectangles of the shown blocks. Cached labels go with the old list.
void TimedBlockTrack::place() {
    m_ghost.occupied.clear();
    for (const TimedBlock& block : m_lane.blocks) {
        const double a = m_map.clampedOutputTime(block.start);
        // The ghost gets a span for each block, even one that is not shown; `max` keeps the span
        // from running backwards.
        m_ghost.occupied.emplace_back(a, std::max(a, m_map.clampedOutputTime(block.end)));
    }
    m_ghost.scale = scale();
    m_ghost.duration = m_lane.duration;
    m_ghost.color = m_lane.color;
    m_ghost.emptyTitle = m_lane.emptyTitle;
    m_ghost.onAdd = m_lane.onAdd;
    m_ghost.onSeek = m_lane.onSeek;
    m_ghost.blockHeight = m_lane.blockHeight;
    m_placed.clear();
    const double pps = scale().pointsPerSecond;
    const double y = (m_lane.rowHeight - m_lane.blockHeight) / 2;
    for (const TimedBlock& block : m_lane.blocks) {
        const double a = m_map.clampedOutputTime(block.start);
        const double b = m_map.clampedOutputTime(block.end);
        // A block with both ends cut out of the edit still shows when more than 0.01 s of it
        // remains between them.
        const bool shown = m_map.outputTime(block.start) || m_map.outputTime(block.end) || b - a > 0.01;
        if (!shown)
            continue;
        // Keeps short blocks visible and clickable: at 10 points a second a block of 1 s is 12
        // points wide, not 10. Its rectangle may therefore reach past `b` and overlap the next
        // block.
        const double width = std::max(12.0, (b - a) * pps);
        const QRectF rect(scale().xForTime(a), y, width, m_lane.blockHeight);
        // Points into `m_lane.blocks`, so that vector must not change without a new `place`.
        m_placed.push_back({&block, a, b, rect, snappedToPoints(rect), std::nullopt});
    }
}

std::optional<QRectF> TimedBlockTrack::blockRect(const Uuid& id) const {
    for (const Placed& placed : m_placed) {
        if (placed.block->id == id)
            return placed.rect;
    }
    return std::nullopt;
}

const TimedBlockTrack::Placed* TimedBlockTrack::placedAt(const QPointF& point) const {
    // Later blocks are drawn on top and take the pointer first.
    for (auto it = m_placed.rbegin(); it != m_placed.rend(); ++it) {
        if (it->rect.contains(point))
            return &*it;
    }
    return nullptr;
}

bool TimedBlockTrack::showsActions(const Placed& placed) const {
    // Both buttons with their gap and padding take 46 points, so a block of 64 keeps 18 clear at
    // its start. Painting, pressing and help all ask this method, so a hidden button cannot be
    // clicked.
    const bool engaged = m_hoveredBlock == placed.block->id || m_lane.selection.contains(placed.block->id);
    return placed.block->isSuggestion && engaged && placed.rect.width() >= 64 && m_lane.onAccept && m_lane.onReject;
}

void TimedBlockTrack::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.setOpacity(m_lane.opacity);
    // No ghost under a hovered block or during a drag, when the pointer is not asking to add
    // anything.
    m_ghost.isSuppressed = m_hoveredBlock || m_dragOrigin;
    m_ghost.paint(painter, m_lane.rowHeight, palette());
    // Check marks straddle a block's top edge and may sit a little outside its ends.
    const QRectF exposed = QRectF(event->rect()).adjusted(-kCheckReach, -kCheckReach, kCheckReach, kCheckReach);
    const PaintContext context{pixelRatioOf(painter), palette().color(QPalette::Highlight),
                               palette().color(QPalette::WindowText), labelFont()};
    const PictureRuns::PictureOf backgroundOf = [&](std::size_t i) -> const QImage& {
        const Placed& placed = m_placed[i];
        // Neither selected nor hovered, or it would not have joined a run.
        const BlockPainting::Background plain{
            placed.block->color, false, false, placed.block->isSuggestion, m_lane.isCalm, cornerRadius()};
        return m_backgrounds.picture(placed.drawn.size(), plain, context.accent, context.pixelRatio);
    };
    bool animates = false;
    // Blocks that are only background gather into runs. A run is flushed before a block that
    // paints itself, which keeps the list's order, so overlapping blocks stack in the order
    // `placedAt` assumes.
    for (std::size_t i = 0; i < m_placed.size(); ++i) {
        const Placed& placed = m_placed[i];
        if (isBackgroundOnly(placed)) {
            m_runs.add(placed.drawn, i);
            continue;
        }
        m_runs.flush(painter, event->rect(), backgroundOf);
        if (!placed.rect.intersects(exposed))
            continue;
        paintBlock(painter, placed, context);
        animates = animates || placed.block->work;
    }
    m_runs.flush(painter, event->rect(), backgroundOf);
    // Each paint asks for the next one about 16 ms later, so the animation ends by itself once no
    // block painted here has work.
    if (animates)
        QTimer::singleShot(16, this, qOverload<>(&QWidget::update));
}

QFont TimedBlockTrack::labelFont() const {
    QFont font = this->font();
    font.setPointSizeF(11);
    font.setWeight(m_lane.isCalm ? QFont::DemiBold : QFont::Medium);
    return font;
}

// The padding steps at 80 points: a block of 79 keeps 67 for its label and one of 80 keeps 60.
double TimedBlockTrack::labelPadding(const Placed& placed) { return placed.rect.width() < 80 ? 6 : 10; }

const BlockLabel& TimedBlockTrack::label(const Placed& placed) const {
    // Kept even when empty, so that a block without room for text is not measured again before the
    // next `place`.
    if (placed.label)
        return *placed.label;
    const TimedBlock& block = *placed.block;
    // A block too narrow for its padding fits no text at all, which is most blocks of a
    // long project seen whole.
    if (placed.rect.width() <= 2 * labelPadding(placed))
        return placed.label.emplace();
    const QString title = QString::fromStdString(block.title);
    const QString shortTitle = QString::fromStdString(block.shortTitle);
    // Candidates run from the fullest to the barest, because the first that fits is taken; a new
    // one must go in at its rank.
    std::vector<BlockLabel> labels;
    if (block.trailingImage)
        labels.push_back({block.systemImage, title, *block.trailingImage, 4});
    labels.push_back({block.systemImage, title, {}, 4});
    labels.push_back({block.systemImage, shortTitle, {}, 3});
    labels.push_back({{}, shortTitle, {}, 3});
    // A caption's words say more than its symbol: as many of them as fit, cut short.
    const double room = placed.rect.width() - 2 * labelPadding(placed);
    if (const auto cut = BlockLabel::elidedToFit(labelFont(), block.systemImage, shortTitle, 3, room))
        labels.push_back(*cut);
    labels.push_back({block.systemImage, {}, {}, 3});
    return placed.label.emplace(
        BlockLabel::firstThatFits(labelFont(), labels, placed.rect.width(), labelPadding(placed)));
}

// Must stay in step with `paintBlock`: whatever that draws beyond the background has to be ruled
// out here, or it vanishes when the block joins a run. As `place` makes no block narrower than 12
// points and the padding is 6 a side, the width test passes only at that minimum.
bool TimedBlockTrack::isBackgroundOnly(const Placed& placed) const {
    const TimedBlock& block = *placed.block;
    // Handles show on a selected or hovered block and actions only on one of those; a
    // block this narrow has no label.
    return !block.work && block.checks.empty() && placed.rect.width() <= 2 * labelPadding(placed) &&
           m_hoveredBlock != block.id && (m_lane.selection.empty() || !m_lane.selection.contains(block.id));
}

void TimedBlockTrack::paintBlock(QPainter& painter, const Placed& placed, const PaintContext& context) const {
    const TimedBlock& block = *placed.block;
    const QRectF rect = placed.drawn;
    const bool selected = m_lane.selection.contains(block.id);
    const bool hovered = m_hoveredBlock == block.id;
    const double radius = cornerRadius();
    const QColor& accent = context.accent;
    m_backgrounds.paint(painter, rect.toRect(),
                        {block.color, selected, hovered, block.isSuggestion, m_lane.isCalm, radius}, accent,
                        context.pixelRatio);
    if (block.work) {
        // Only the work fill reaches the corners; the label keeps inside its padding.
        painter.save();
        QPainterPath shape;
        shape.addRoundedRect(rect, radius, radius);
        painter.setClipPath(shape, Qt::IntersectClip);
        // The anchor becomes a fraction of the block: with the block at 10 to 20 s and the job
        // begun at 12.5 s it is 0.25. The lower limit avoids dividing by zero when both ends map
        // to the same time.
        const double anchor =
            (m_map.clampedOutputTime(block.work->anchor) - placed.a) / std::max(0.001, placed.b - placed.a);
        // Taken from the clock, so the fill moves without stored state and all running blocks stay
        // in step. The remainder keeps the phase under 24000, starting over every 1000 s.
        const double phase = std::fmod(QDateTime::currentMSecsSinceEpoch() / 1000.0 - 978307200.0, 1000.0) * 24;
        BlockPainting::paintWorkFill(painter, rect, block.color, anchor, block.work->progress, phase);
        painter.restore();
    }
    if (const BlockLabel& shown = label(placed); !shown.isEmpty()) {
        QColor color = context.text;
        if (block.work)
            color = Qt::white;
        else if (m_lane.isCalm && selected)
            color = LanePalette::withAlpha(Qt::black, 0.82);
        else if (m_lane.isCalm)
            color = mixedColor(Qt::white, block.color, 0.45);
        const double padding = labelPadding(placed);
        painter.setFont(context.labelFont);
        shown.paint(painter, QRectF(rect).adjusted(padding, 0, -padding, 0), color, context.pixelRatio);
    }

    const bool handles = selected || hovered;
    // Actions imply a hovered or selected block, so the buttons do not appear without the handles.
    const bool actions = showsActions(placed);
    if (block.checks.empty() && !actions && !handles)
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    for (double check : block.checks) {
        // The circle of 6 points and its outline of 1 make a mark 7 wide, so stepping back 3.5
        // centres it on the checked time.
        const double x = rect.left() + (m_map.clampedOutputTime(check) - placed.a) * scale().pointsPerSecond - 3.5;
        painter.setBrush(LanePalette::check());
        painter.setPen(QPen(LanePalette::withAlpha(Qt::black, 0.55), 1));
        painter.drawEllipse(QRectF(x + 0.5, rect.top() - 3 + 0.5, 6, 6));
    }
    // Given the unrounded `rect`, the one `buttonAt` tests, rather than `drawn`, so picture and
    // hit area agree.
    if (actions)
        SuggestionActions::paint(painter, placed.rect, palette());
    QColor tint = LanePalette::withAlpha(Qt::white, 0.9);
    if (m_lane.isCalm)
        tint = selected ? LanePalette::withAlpha(Qt::black, 0.32) : LanePalette::withAlpha(block.color, 0.7);
    const double strip = BlockPainting::kHandleWidth;
    BlockPainting::paintEdgeHandle(painter, QRectF(rect.left(), rect.top(), strip, rect.height()), handles, tint,
                                   m_lane.isCalm);
    BlockPainting::paintEdgeHandle(painter, QRectF(rect.right() - strip, rect.top(), strip, rect.height()), handles,
                                   tint, m_lane.isCalm);
    painter.restore();
}

void TimedBlockTrack::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return LaneWidget::mousePressEvent(event);
    // Nothing is called yet: selecting waits for the release or the start of a drag, since the
    // press may still become either.
    Press press{event->position(), std::nullopt};
    if (const Placed* placed = placedAt(event->position())) {
        press.id = placed->block->id;
        const double x = event->position().x();
        // Buttons come before the handles, so a press on one cannot resize the block. On a block
        // narrower than two handles, the start handle wins where they overlap.
        if (showsActions(*placed) && SuggestionActions::buttonAt(placed->rect, event->position()))
            press.onAction = true;
        else if (x < placed->rect.left() + BlockPainting::kHandleWidth)
            press.edge = BlockDrag::Edge::start;
        else if (x > placed->rect.right() - BlockPainting::kHandleWidth)
            press.edge = BlockDrag::Edge::end;
    }
    m_press = press;
}

void TimedBlockTrack::mouseMoveEvent(QMouseEvent* event) {
    const QPointF at = event->position();
    // Also taken with the left button down when no press is recorded, as in the second press of a
    // double click.
    if (!(event->buttons() & Qt::LeftButton) || !m_press) {
        const Placed* placed = placedAt(at);
        const std::optional<Uuid> hovered = placed ? std::optional(placed->block->id) : std::nullopt;
        const bool onEdge = placed && (at.x() < placed->rect.left() + BlockPainting::kHandleWidth ||
                                       at.x() > placed->rect.right() - BlockPainting::kHandleWidth);
        setCursor(onEdge ? Qt::SizeHorCursor : Qt::ArrowCursor);
        m_hoveredBlock = hovered;
        m_ghost.hover(at.x());
        update();
        return;
    }
    // A press on free space or on a button does not turn into a drag, however far the pointer
    // moves.
    if (!m_press->id || m_press->onAction)
        return;
    const double dx = at.x() - m_press->at.x();
    // Movement of 2 points in either direction starts the drag. Once it has started the distance
    // is not tested again, so the block can be brought back to where it was.
    if (!m_dragOrigin && std::abs(dx) < kDragDistance && std::abs(at.y() - m_press->at.y()) < kDragDistance)
        return;
    if (!m_dragOrigin || m_dragOrigin->id != *m_press->id) {
        auto block = std::find_if(m_lane.blocks.begin(), m_lane.blocks.end(),
                                  [&](const TimedBlock& b) { return b.id == *m_press->id; });
        // The lane may have been rebuilt since the press and the block be gone.
        if (block == m_lane.blocks.end())
            return;
        // Keeps the times from before the drag. Each step applies the whole distance from the
        // press to them, so rounding and snapping do not add up from move to move.
        m_dragOrigin = DragOrigin{block->id, block->start, block->end, m_press->edge};
        // The id and the selected state are read before `onDragging`, which may rebuild the lane
        // and leave `block` pointing at nothing.
        const Uuid id = block->id;
        const bool selected = m_lane.selection.contains(id);
        if (m_lane.onDragging)
            call(m_lane.onDragging, true);
        // Dragging an unselected block selects it alone; dragging a selected one leaves the
        // selection as it is.
        if (!selected)
            call(m_lane.onSelect, id, false);
    }
    const DragOrigin origin = *m_dragOrigin;
    // Holding Control turns snapping off, and as it is read on every move it can be pressed or let
    // go in the middle of a drag.
    const bool snaps = !(event->modifiers() & Qt::ControlModifier);
    const auto candidates = m_lane.snapCandidates ? m_lane.snapCandidates(origin.id) : std::vector<double>{};
    const auto result = BlockDrag::step(origin.edge, origin.start, origin.end, dx, scale().pointsPerSecond, m_map,
                                        candidates, snaps);
    call(m_lane.onMove, origin.id, result.start, result.end, result.isMove);
    call(m_lane.onSnap, result.snapOutput);
}

void TimedBlockTrack::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !m_press)
        return LaneWidget::mouseReleaseEvent(event);
    // Clears the stored press before any call, so that events arriving during one do not see it.
    const Press press = *std::exchange(m_press, std::nullopt);
    // A release that ends a drag does nothing else: it neither selects nor presses a button.
    if (m_dragOrigin) {
        m_dragOrigin.reset();
        // No time means no snap, which takes the guide away before the drag is reported as over.
        call(m_lane.onSnap, std::nullopt);
        if (m_lane.onDragging)
            call(m_lane.onDragging, false);
        update();
        return;
    }
    if (press.onAction) {
        // Looked up afresh, because a rebuild since the press may have moved or removed the block.
        const Placed* placed = placedAt(press.at);
        if (const auto button = placed ? SuggestionActions::buttonAt(placed->rect, press.at) : std::nullopt) {
            const Uuid id = *press.id;
            SuggestionActions([accept = m_lane.onAccept, id] { accept(id); },
                              [reject = m_lane.onReject, id] { reject(id); })
                .press(*button);
        }
        return;
    }
    if (press.id)
        call(m_lane.onSelect, *press.id, extendsSelection(event->modifiers()));
    else
        m_ghost.click(event->position().x());
}

void TimedBlockTrack::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    if (const Placed* placed = placedAt(event->position())) {
        // Copies the id out of the block, because opening may rebuild the lane while the call
        // still refers to it.
        if (m_lane.onOpen)
            call(m_lane.onOpen, Uuid(placed->block->id));
    } else {
        m_ghost.doubleClick(event->position().x());
    }
}

void TimedBlockTrack::leaveEvent(QEvent*) {
    // No further move arrives once the pointer has left, so the hovered block would otherwise keep
    // its handles and buttons.
    m_hoveredBlock.reset();
    m_ghost.leave();
    update();
}

void TimedBlockTrack::contextMenuEvent(QContextMenuEvent* event) {
    const Placed* placed = placedAt(event->pos());
    if (!placed || !m_lane.menu)
        return;
    QMenu menu(this);
    m_lane.menu(menu, placed->block->id);
    menu.exec(event->globalPos());
}

QString TimedBlockTrack::helpAt(const QPointF& point) const {
    const Placed* placed = placedAt(point);
    if (!placed)
        return {};
    // Where buttons are hidden, their place gives the block's title like the rest of the block.
    if (showsActions(*placed)) {
        if (const auto button = SuggestionActions::buttonAt(placed->rect, point))
            return SuggestionActions::help(*button);
    }
    return QString::fromStdString(placed->block->title);
}

bool TimedBlockTrack::event(QEvent* event) {
    // Answered here because the text depends on where the pointer is. Free space hides a tip still
    // showing from a block, and returning true keeps the base class from handling the event too.
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        if (const QString text = helpAt(help->pos()); !text.isEmpty())
            QToolTip::showText(help->globalPos(), text, this);
        else
            QToolTip::hideText();
        return true;
    }
    return LaneWidget::event(event);
}

}  // namespace mirovan
