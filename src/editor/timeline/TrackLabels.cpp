/*
 * Draws the column of track names beside the timeline and handles the pointer on it: switching
 * sounds, picking and adding masks, and reordering tracks by drag or menu. The rows given to
 * setRows are the layout; rowRect derives their places from them, and painting, tooltips, clicks
 * and drops all go through it, so they agree on where a lane is. Edits and selection go to the
 * editor model and reordering to the supplied actions, while the widget itself keeps just the
 * hovered lane, the drop target and the press that may become a drag.
 */
#include "editor/timeline/TrackLabels.h"

#include <QContextMenuEvent>
#include <QDrag>
#include <QHelpEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

#include <cmath>

#include "editor/model/EditorModel.h"
#include "editor/timeline/BlockLanes.h"
#include "editor/timeline/MaskRowsMotion.h"
#include "editor/timeline/TimelinePalette.h"
#include "model/mask/MaskTrack.h"
#include "ui/SymbolIcons.h"

namespace mirovan {

namespace {

constexpr double kWidth = 150;
constexpr double kSpacing = 6;
constexpr double kTopPadding = 4;
// Heights inside the masks lane. Clicks and tooltips divide by these to find a mask, so they must
// match how far apart MaskRowsMotion places the rows once they are fully open.
constexpr double kMaskHeader = 24;
constexpr double kMaskRow = 30;

QString titleOf(TimelineLane lane) {
    switch (lane) {
    case TimelineLane::clip: return QStringLiteral("Clip");
    case TimelineLane::phone: return QStringLiteral("Phone");
    case TimelineLane::mic: return QStringLiteral("Mic");
    case TimelineLane::music: return QStringLiteral("Music");
    case TimelineLane::zoom: return QStringLiteral("Zoom");
    case TimelineLane::masks: return QStringLiteral("Masks");
    case TimelineLane::captions: return QStringLiteral("Captions");
    case TimelineLane::camera: return QStringLiteral("Camera");
    case TimelineLane::takes: return QStringLiteral("Takes");
    case TimelineLane::taps: return QStringLiteral("Taps");
    }
    // Reached just for a value outside the enumeration, since each lane above returns its own
    // title.
    return {};
}

const char* symbolOf(TimelineLane lane) {
    switch (lane) {
    case TimelineLane::clip: return "film";
    case TimelineLane::phone: return "iphone.gen3";
    case TimelineLane::mic: return "mic";
    case TimelineLane::music: return "music.note";
    case TimelineLane::zoom: return "plus.magnifyingglass";
    case TimelineLane::masks: return "eye.slash";
    case TimelineLane::captions: return "captions.bubble";
    case TimelineLane::camera: return "person.crop.circle";
    case TimelineLane::takes: return "person.wave.2";
    case TimelineLane::taps: return "hand.tap";
    }
    return "";
}

QFont labelFont(const QFont& base) {
    QFont font = base;
    font.setPointSizeF(11);
    font.setWeight(QFont::Medium);
    return font;
}

// A lane's title after its symbol, from `left`, centred on the row.
void paintPlainLabel(QPainter& painter, const QRectF& row, double left, const char* symbol, const QString& title,
                     const QColor& color) {
    // The symbol is 13 wide with a gap of 5, so from a left of 14 the title starts at 32.
    // dragPreview adds up the same two numbers for its width and must change along with them.
    const double side = 13;
    painter.drawPixmap(QRectF(left, row.center().y() - side / 2, side, side),
                       symbolPixmap(symbol, int(side), color, painter.device()->devicePixelRatioF()), QRectF());
    painter.setPen(color);
    painter.drawText(QRectF(left + side + 5, row.top(), kWidth, row.height()), Qt::AlignVCenter | Qt::AlignLeft, title);
}

bool isSound(TimelineLane lane) { return lane == TimelineLane::phone || lane == TimelineLane::mic; }

// Anything but the phone lane counts as voice, so ask isSound first.
AudioSource sourceOf(TimelineLane lane) { return lane == TimelineLane::phone ? AudioSource::phone : AudioSource::voice; }

}  // namespace

TrackLabels::TrackLabels(EditorModel& editor, Actions actions, const MaskRowsMotion& maskRows, QWidget* parent)
    : QWidget(parent), m_editor(editor), m_actions(std::move(actions)), m_maskRows(maskRows) {
    // Without tracking, move events would come only while a button is held, and the hover grip
    // would not follow the pointer.
    setMouseTracking(true);
    setAcceptDrops(true);
    setFixedWidth(int(kWidth));
}

// Rows are given top to bottom. A lane should appear once: rowRect stops at the first match, so a
// second entry would be painted over the first.
void TrackLabels::setRows(std::vector<Row> rows) {
    m_rows = std::move(rows);
    update();
}

// Adds up the rows above the lane. With heights 40 and 30, the first row covers y 4…44 and the
// second 50…80. A lane that isn't listed gets an empty rectangle, which contains no point.
QRectF TrackLabels::rowRect(TimelineLane lane) const {
    double y = kTopPadding;
    for (const Row& row : m_rows) {
        if (row.lane == lane)
            return {0, y, kWidth, row.height};
        y += row.height + kSpacing;
    }
    return {};
}

// A point in the gap between two rows belongs to no lane, so there is no tooltip, click or drop
// there.
std::optional<TimelineLane> TrackLabels::laneAt(const QPointF& point) const {
    for (const Row& row : m_rows) {
        if (rowRect(row.lane).contains(point))
            return row.lane;
    }
    return std::nullopt;
}

QRectF TrackLabels::switchRect(TimelineLane lane) const {
    const QRectF row = rowRect(lane);
    // A square of 22 at x 124…146, centred on the row. The icon drawn in it is 13 wide, which
    // leaves a margin that still takes the click.
    return {row.right() - 4 - 22, row.center().y() - 11, 22, 22};
}

// Empty when the lane has no working switch. The conditions mirror those in handleSwitch, so a
// tooltip promises a switch just where a click would work one.
QString TrackLabels::switchHelp(TimelineLane lane) const {
    // Either recording is enough: with a voice track alone, the phone lane gets its switch too.
    const bool hasSound = m_editor.content().audio || m_editor.content().voice;
    if (isSound(lane) && hasSound) {
        const AudioLane& audio = lane == TimelineLane::phone ? m_editor.edits().audio.phone : m_editor.edits().audio.voice;
        return (audio.isMuted ? QStringLiteral("Unmute ") : QStringLiteral("Mute ")) +
               (lane == TimelineLane::phone ? QStringLiteral("Phone Sound") : QStringLiteral("Microphone"));
    }
    if (lane == TimelineLane::taps)
        return m_editor.edits().audio.clicks.isMuted ? QStringLiteral("Play a soft click on every tap")
                                                     : QStringLiteral("Turn off click sounds on taps");
    return {};
}

// Goes from the most specific target to the least: the switch, then the mask header, the warning
// dot, the mask's row, and at last the hint about dragging, which also serves plain lanes and
// collapsed masks.
QString TrackLabels::helpAt(const QPointF& point) const {
    const auto lane = laneAt(point);
    if (!lane)
        return {};
    if (switchRect(*lane).contains(point)) {
        if (QString help = switchHelp(*lane); !help.isEmpty())
            return help;
    }
    const auto& masks = m_editor.edits().masks;
    const QRectF rect = rowRect(TimelineLane::masks);
    if (*lane == TimelineLane::masks && !masks.empty()) {
        const double y = point.y() - rect.top();
        if (y < kMaskHeader) {
            if (point.x() >= kWidth - 24)
                return QStringLiteral("Add a mask (M)");
            return m_editor.view.masksCollapsed ? QStringLiteral("Show every mask")
                                                : QStringLiteral("Hide the mask rows");
        }
        // The header has returned above, so the difference is not negative here; converting a
        // negative double to an unsigned type would be undefined. At y 90 this is 66 / 30 = 2.2,
        // so index 2, the third mask.
        const auto index = static_cast<std::size_t>((y - kMaskHeader) / kMaskRow);
        if (!m_editor.view.masksCollapsed && index < masks.size()) {
            const MaskRegion& mask = masks[index];
            const QRectF dot(kWidth - 16, rect.top() + kMaskHeader + index * kMaskRow + kMaskRow / 2 - 3, 6, 6);
            // The dot is 6 across and hard to hit, so it answers within 3 more on each side, a
            // square of 12. It must be tested before the row's own help, which covers the same
            // place.
            if (!MaskTrack::guessStarts(mask).empty() && dot.adjusted(-3, -3, 3, 3).contains(point))
                return QStringLiteral("Some moments need checking");
            return QString::fromStdString(BlockLanes::maskHelp(mask, MaskTrack::uniqueLabels(masks)));
        }
    }
    return QStringLiteral("Drag to reorder tracks");
}

QPixmap TrackLabels::dragPreview(TimelineLane lane) const {
    const QFont font = labelFont(this->font());
    const QString title = titleOf(lane);
    const QFontMetricsF metrics(font);
    // Padding of 8 at the sides and 4 above and below, around the symbol, the gap and the title.
    // The height follows the taller of symbol and text, so a large font is not cut off.
    const QSizeF size(8 + 13 + 5 + metrics.horizontalAdvance(title) + 8, 4 + std::max(13.0, metrics.height()) + 4);
    const qreal ratio = devicePixelRatioF();
    // The pixmap is allocated in device pixels and then told its ratio, so that the painting below
    // can use logical units. At ratio 2, a capsule of 100 × 22 becomes 200 × 44 pixels and stays
    // sharp.
    QPixmap picture((size * ratio).toSize());
    picture.setDevicePixelRatio(ratio);
    // A new pixmap's content is undefined; without this fill, the corners outside the capsule
    // would show it.
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    QColor material = palette().color(QPalette::Window);
    material.setAlphaF(0.92f);
    painter.setBrush(material);
    const QRectF capsule(QPointF(0, 0), size);
    painter.drawRoundedRect(capsule, size.height() / 2, size.height() / 2);
    painter.setFont(font);
    paintPlainLabel(painter, capsule, 8, symbolOf(lane), title, palette().color(QPalette::WindowText));
    return picture;
}

// Paints row by row: first the label, which depends on the lane and on what was recorded, then the
// hover grip and the drop marker on top. The masks lane looks like a plain lane until there is a
// mask.
void TrackLabels::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QFont font = labelFont(painter.font());
    const qreal ratio = devicePixelRatioF();
    const QColor primary = palette().color(QPalette::WindowText);
    const QColor secondary = palette().color(QPalette::PlaceholderText);
    const bool hasSound = m_editor.content().audio || m_editor.content().voice;
    const auto& masks = m_editor.edits().masks;
    for (const Row& row : m_rows) {
        const QRectF rect = rowRect(row.lane);
        // Set again for each row, so that a row starts from the label font whatever the one before
        // it did to the painter.
        painter.setFont(font);
        if (row.lane == TimelineLane::masks && !masks.empty()) {
            paintMaskLabels(painter, rect);
        } else if (isSound(row.lane) && !hasSound) {
            // With neither recording there is nothing to mute, so the lane shows a plain "Sound"
            // label and no switch. handleSwitch and switchHelp test the same condition.
            paintPlainLabel(painter, rect, 14, "speaker.slash", QStringLiteral("Sound"), secondary);
        } else {
            paintPlainLabel(painter, rect, 14, symbolOf(row.lane), titleOf(row.lane), secondary);
            std::optional<SwitchFace> face;
            if (isSound(row.lane))
                face = muteIcon(row.lane);
            else if (row.lane == TimelineLane::taps)
                face = clickIcon();
            if (face) {
                const QRectF icon = switchRect(row.lane);
                constexpr double kSide = 13;
                painter.drawPixmap(QRectF(icon.center() - QPointF(kSide / 2, kSide / 2), QSizeF(kSide, kSide)),
                                   symbolPixmap(face->symbol, int(kSide), face->color, ratio), QRectF());
            }
        }
        if (m_hovered == row.lane) {
            constexpr double kSide = 8;
            QColor tertiary = primary;
            tertiary.setAlphaF(0.3f);
            // The grip is centred in the row but no lower than 20 from its top: a row of 120 puts
            // it at 20, not 60, so that it stays beside the title of a tall lane.
            painter.drawPixmap(QRectF(3, rect.top() + std::min(rect.height(), 40.0) / 2 - kSide / 2, kSide, kSide),
                               symbolPixmap("line.3.horizontal", int(kSide), tertiary, ratio), QRectF());
        }
        if (m_dropTarget == row.lane) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(palette().color(QPalette::Highlight));
            // A bar of 3 whose middle lies 3 above the row, halfway into the gap of 6 before it.
            painter.drawRoundedRect(QRectF(0, rect.top() - 4.5, kWidth, 3), 1.5, 1.5);
        }
    }
}

// The muted face is grey for both lanes; a sounding one takes its lane's colour, to match the
// timeline. Like sourceOf, it treats anything but the phone lane as voice.
TrackLabels::SwitchFace TrackLabels::muteIcon(TimelineLane lane) const {
    const AudioLane& sound = lane == TimelineLane::phone ? m_editor.edits().audio.phone : m_editor.edits().audio.voice;
    if (sound.isMuted)
        return {"speaker.slash.fill", palette().color(QPalette::PlaceholderText)};
    return {"speaker.wave.2.fill", lane == TimelineLane::phone ? LanePalette::phone() : LanePalette::voice()};
}

TrackLabels::SwitchFace TrackLabels::clickIcon() const {
    if (m_editor.edits().audio.clicks.isMuted)
        return {"speaker.slash.fill", palette().color(QPalette::PlaceholderText)};
    return {"speaker.wave.2.fill", palette().color(QPalette::Highlight)};
}

// Draws the header first and the mask rows below it, both placed from the lane's rectangle. It
// expects the label font on the painter and puts it back before each return.
void TrackLabels::paintMaskLabels(QPainter& painter, const QRectF& rect) {
    const auto& masks = m_editor.edits().masks;
    const qreal ratio = devicePixelRatioF();
    const QColor primary = palette().color(QPalette::WindowText);
    const QColor secondary = palette().color(QPalette::PlaceholderText);
    const QFont font = painter.font();
    // The header: the collapse chevron, the title and the count on its capsule, and "+".
    const double header = rect.top() + kMaskHeader / 2;
    {
        constexpr double kChevron = 8;
        painter.save();
        // The origin moves to the chevron's centre so that it turns in place. At openness 1 it
        // points down, at 0 it is turned by −90° and points right, and at 0.5 it stands at −45°.
        painter.translate(14 + 5, header);
        // Turned right while collapsed, turning with the rows' spring.
        painter.rotate(-90 * (1 - m_maskRows.openness()));
        painter.drawPixmap(QRectF(-kChevron / 2, -kChevron / 2, kChevron, kChevron),
                           symbolPixmap("chevron.down", int(kChevron), secondary, ratio), QRectF());
        painter.restore();
    }
    painter.setPen(primary);
    const double titleLeft = 14 + 10 + 5;
    painter.drawText(QRectF(titleLeft, rect.top(), kWidth, kMaskHeader), Qt::AlignVCenter | Qt::AlignLeft,
                     QStringLiteral("Masks"));
    // Measured with the label font, before the smaller count font is set, because the count's
    // capsule starts 5 after the title's end.
    const double titleWidth = QFontMetricsF(font).horizontalAdvance(QStringLiteral("Masks"));
    QFont countFont = font;
    countFont.setPointSizeF(9);
    countFont.setWeight(QFont::DemiBold);
    const QString count = QString::asprintf("%lld", static_cast<long long>(masks.size()));
    const QFontMetricsF countMetrics(countFont);
    const QSizeF capsule(countMetrics.horizontalAdvance(count) + 10, countMetrics.height() + 2);
    const QRectF countRect(titleLeft + titleWidth + 5, header - capsule.height() / 2, capsule.width(), capsule.height());
    painter.setPen(Qt::NoPen);
    painter.setBrush(LanePalette::withAlpha(primary, 0.08));
    painter.drawRoundedRect(countRect, capsule.height() / 2, capsule.height() / 2);
    painter.setFont(countFont);
    painter.setPen(secondary);
    painter.drawText(countRect, Qt::AlignCenter, count);
    painter.setFont(font);
    constexpr double kPlus = 10;
    // Centred at x 135, inside the strip from x 126 on that handleMasks and helpAt treat as the
    // "+".
    painter.drawPixmap(QRectF(kWidth - 6 - 9 - kPlus / 2, header - kPlus / 2, kPlus, kPlus),
                       symbolPixmap("plus", int(kPlus), secondary, ratio), QRectF());
    // Fully folded rows have no height to show, so looking up labels and selection is skipped.
    if (!(m_maskRows.openness() > 0))
        return;
    const auto labels = MaskTrack::uniqueLabels(masks);
    const auto selected = m_editor.selecting().selectedRefs();
    // Beside the mask rows, folding away under the header with them.
    painter.save();
    // While the rows fold, their tops can lie above the header's lower edge; the clip stops them
    // from being drawn over the title or past the lane's end.
    painter.setClipRect(QRectF(0, rect.top() + kMaskHeader, kWidth, rect.height() - kMaskHeader));
    for (const MaskRegion& mask : masks) {
        // The animated position is rounded so that the rows move in whole steps and their text
        // does not land between them.
        const double y = rect.top() + kMaskHeader + std::round(m_maskRows.rowTop(mask.id));
        const QRectF label(0, y, kWidth, kMaskRow);
        const bool isSelected = selected.contains(mask.id);
        if (isSelected)
            painter.fillRect(label, LanePalette::withAlpha(primary, 0.07));
        constexpr double kIcon = 10;
        painter.drawPixmap(QRectF(27 + (13 - kIcon) / 2, label.center().y() - kIcon / 2, kIcon, kIcon),
                           symbolPixmap(BlockLanes::maskMotionSymbol(mask), int(kIcon), secondary, ratio), QRectF());
        QFont maskFont = font;
        maskFont.setWeight(isSelected ? QFont::DemiBold : QFont::Normal);
        // The font must be set before the name is shortened below: the painter's metrics follow
        // it, and a selected name is bolder and so usually wider.
        painter.setFont(maskFont);
        painter.setPen(primary);
        auto name = labels.find(mask.id);
        const QString text =
            QString::fromStdString(name != labels.end() ? name->second : MaskTrack::kindLabel(mask));
        const double textLeft = 27 + 13 + 6;
        // 150 − 46 − 22 = 82, so the name ends at x 128, which leaves 6 before the warning dot at
        // 134. The room is kept even without a dot, so a name's length does not change when one
        // appears.
        const double textWidth = kWidth - textLeft - 10 - 6 - 6;
        painter.drawText(QRectF(textLeft, y, textWidth, kMaskRow), Qt::AlignVCenter | Qt::AlignLeft,
                         painter.fontMetrics().elidedText(text, Qt::ElideRight, int(textWidth)));
        if (!MaskTrack::guessStarts(mask).empty()) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(LanePalette::check());
            painter.drawEllipse(QRectF(kWidth - 16, label.center().y() - 3, 6, 6));
        }
    }
    painter.restore();
    painter.setFont(font);
}

// Returns true when the click was used up. A point on a lane without a working switch gives false,
// and the press goes on to the masks or to a drag.
bool TrackLabels::handleSwitch(TimelineLane lane, const QPointF& point) {
    if (!switchRect(lane).contains(point))
        return false;
    const bool hasSound = m_editor.content().audio || m_editor.content().voice;
    if (isSound(lane) && hasSound) {
        const AudioLane& audio = lane == TimelineLane::phone ? m_editor.edits().audio.phone : m_editor.edits().audio.voice;
        m_editor.editAudioLaneMuted(sourceOf(lane), !audio.isMuted);
        return true;
    }
    if (lane == TimelineLane::taps) {
        // Passes the current muted flag as it is, unlike the negated one for the sound lanes: the
        // argument is true when the clicks are muted now.
        m_editor.editTapClicks(m_editor.edits().audio.clicks.isMuted);
        return true;
    }
    return false;
}

// Serves left clicks and context menus alike; `global` matters for the menu alone. False means the
// point is not a mask's or the header's to handle, and the caller carries on with the lane as a
// whole.
bool TrackLabels::handleMasks(const QPointF& point, bool isContextMenu, const QPoint& global) {
    const auto& masks = m_editor.edits().masks;
    const QRectF rect = rowRect(TimelineLane::masks);
    if (masks.empty() || !rect.contains(point))
        return false;
    const double y = point.y() - rect.top();
    if (y < kMaskHeader) {
        // A right click on the header belongs to the lane, so contextMenuEvent goes on to show the
        // track order menu.
        if (isContextMenu)
            return false;
        if (point.x() >= kWidth - 24)
            m_editor.masks().addMaskAtPlayhead(MaskStyle::blur);
        else
            m_editor.view.masksCollapsed = !m_editor.view.masksCollapsed;
        return true;
    }
    const auto index = static_cast<std::size_t>((y - kMaskHeader) / kMaskRow);
    // Collapsed rows can still be folding away on screen, but they no longer take clicks. The
    // index check covers a lane taller than its masks.
    if (m_editor.view.masksCollapsed || index >= masks.size())
        return false;
    // Copied, because `masks` refers to the editor's own list and the actions below may change it.
    const Uuid id = masks[index].id;
    if (isContextMenu) {
        QMenu menu(this);
        BlockLanes::addMaskMenu(menu, m_editor, id);
        menu.exec(global);
    } else {
        m_editor.setSelection(EditorSelection::mask(id));
        // A plain click selects this mask alone, so whatever else was selected beside it is
        // dropped.
        m_editor.selecting().setExtraSelection({});
    }
    return true;
}

void TrackLabels::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    auto lane = laneAt(event->position());
    if (!lane)
        return;
    // The switch and the masks come first. A press that one of them takes is not recorded as the
    // start of a drag.
    if (handleSwitch(*lane, event->position()) || handleMasks(event->position(), false, {}))
        return;
    m_pressAt = event->position();
}

void TrackLabels::mouseMoveEvent(QMouseEvent* event) {
    auto lane = laneAt(event->position());
    if (lane != m_hovered) {
        m_hovered = lane;
        update();
    }
    if (!(event->buttons() & Qt::LeftButton) || !m_pressAt || !lane)
        return;
    // A small tremble during a click must not start a drag. The distance is the sum of both axes:
    // 3 across and 1 down makes 4, which is enough.
    if ((event->position() - *m_pressAt).manhattanLength() < 4)
        return;
    // The lane under the press is dragged, not the one under the pointer now, which a quick move
    // may already have reached.
    auto pressed = laneAt(*m_pressAt);
    // Cleared before the drag runs, since exec keeps handling events until the drop and this press
    // must not start a second one.
    m_pressAt.reset();
    if (!pressed)
        return;
    auto* drag = new QDrag(this);
    auto* data = new QMimeData;
    // The lane travels as its raw text, which acceptDrop turns back into a lane. The drag object
    // takes ownership of the data.
    data->setText(QString::fromStdString(std::string(rawText(*pressed))));
    drag->setMimeData(data);
    drag->setPixmap(dragPreview(*pressed));
    drag->setHotSpot(QPoint(12, drag->pixmap().height() / int(std::max<qreal>(1, devicePixelRatioF())) / 2));
    drag->exec(Qt::MoveAction);
}

void TrackLabels::leaveEvent(QEvent*) {
    m_hovered.reset();
    update();
}

// Text that names no lane, such as a word dragged in from elsewhere, is refused and changes
// nothing. A lane dropped on itself is still passed to onDrop.
bool TrackLabels::acceptDrop(const QString& text, TimelineLane target) {
    auto dragged = fromRawText<TimelineLane>(text.toStdString());
    if (!dragged)
        return false;
    m_actions.onDrop(*dragged, target);
    return true;
}

void TrackLabels::dragEnterEvent(QDragEnterEvent* event) {
    // Accepts whatever carries text; whether it names a lane is decided at the drop.
    if (event->mimeData()->hasText())
        event->acceptProposedAction();
}

void TrackLabels::dragMoveEvent(QDragMoveEvent* event) {
    auto lane = laneAt(event->position());
    if (lane != m_dropTarget) {
        m_dropTarget = lane;
        update();
    }
    if (lane)
        event->acceptProposedAction();
    else
        event->ignore();
}

void TrackLabels::dragLeaveEvent(QDragLeaveEvent*) {
    m_dropTarget.reset();
    update();
}

void TrackLabels::dropEvent(QDropEvent* event) {
    // Cleared before the text is examined, so the marker disappears whether or not the drop is
    // accepted.
    m_dropTarget.reset();
    update();
    auto target = laneAt(event->position());
    if (target && acceptDrop(event->mimeData()->text(), *target))
        event->acceptProposedAction();
    else
        event->ignore();
}

void TrackLabels::buildMenu(QMenu& menu, TimelineLane lane) {
    QAction* up = menu.addAction(QStringLiteral("Move Up"), [this, lane] { m_actions.onShift(lane, -1); });
    QAction* down = menu.addAction(QStringLiteral("Move Down"), [this, lane] { m_actions.onShift(lane, 1); });
    // The first row can't move up nor the last down; with a single row, both entries are disabled.
    up->setEnabled(!m_rows.empty() && m_rows.front().lane != lane);
    down->setEnabled(!m_rows.empty() && m_rows.back().lane != lane);
    menu.addSeparator();
    menu.addAction(QStringLiteral("Reset Track Order"), [this] { m_actions.onReset(); });
}

void TrackLabels::contextMenuEvent(QContextMenuEvent* event) {
    // A mask's own menu goes before the lane's. Once it has been shown, true comes back and no
    // second menu follows it.
    if (handleMasks(event->pos(), true, event->globalPos()))
        return;
    auto lane = laneAt(event->pos());
    if (!lane)
        return;
    QMenu menu(this);
    buildMenu(menu, *lane);
    menu.exec(event->globalPos());
}

// Tooltips are answered here because the text depends on the place inside the widget, so one fixed
// tooltip would not do. Other events must reach QWidget, which passes them to the handlers above.
bool TrackLabels::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        if (const QString text = helpAt(help->pos()); !text.isEmpty())
            QToolTip::showText(help->globalPos(), text, this);
        else
            QToolTip::hideText();
        return true;
    }
    return QWidget::event(event);
}

}  // namespace mirovan
