#include "editor/timeline/TrackLabels.h"

#include <QContextMenuEvent>
#include <QDrag>
#include <QHelpEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

#include "editor/model/EditorModel.h"
#include "editor/timeline/BlockLanes.h"
#include "editor/timeline/TimelinePalette.h"
#include "editor/timeline/TimelineSymbols.h"
#include "model/mask/MaskTrack.h"

namespace mirovan {

namespace {

constexpr double kWidth = 150;
constexpr double kSpacing = 6;
constexpr double kTopPadding = 4;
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
    return {};
}

bool isSound(TimelineLane lane) { return lane == TimelineLane::phone || lane == TimelineLane::mic; }

AudioSource sourceOf(TimelineLane lane) { return lane == TimelineLane::phone ? AudioSource::phone : AudioSource::voice; }

}  // namespace

TrackLabels::TrackLabels(EditorModel& editor, Actions actions, QWidget* parent)
    : QWidget(parent), m_editor(editor), m_actions(std::move(actions)) {
    setMouseTracking(true);
    setAcceptDrops(true);
    setFixedWidth(int(kWidth));
}

void TrackLabels::setRows(std::vector<Row> rows) {
    m_rows = std::move(rows);
    update();
}

QRectF TrackLabels::rowRect(TimelineLane lane) const {
    double y = kTopPadding;
    for (const Row& row : m_rows) {
        if (row.lane == lane)
            return {0, y, kWidth, row.height};
        y += row.height + kSpacing;
    }
    return {};
}

std::optional<TimelineLane> TrackLabels::laneAt(const QPointF& point) const {
    for (const Row& row : m_rows) {
        if (rowRect(row.lane).contains(point))
            return row.lane;
    }
    return std::nullopt;
}

QRectF TrackLabels::switchRect(TimelineLane lane) const {
    const QRectF row = rowRect(lane);
    return {row.right() - 4 - 22, row.center().y() - 11, 22, 22};
}

void TrackLabels::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    QFont font = painter.font();
    font.setPointSizeF(11);
    font.setWeight(QFont::Medium);
    const QColor secondary = palette().color(QPalette::PlaceholderText);
    const bool hasSound = !m_editor.content().audio && !m_editor.content().voice ? false : true;
    const auto& masks = m_editor.edits().masks;
    for (const Row& row : m_rows) {
        const QRectF rect = rowRect(row.lane);
        painter.setFont(font);
        if (row.lane == TimelineLane::masks && !masks.empty()) {
            const QString chevron = m_editor.masksCollapsed ? QStringLiteral("\u203A") : QStringLiteral("\u02C5");
            painter.setPen(palette().color(QPalette::WindowText));
            painter.drawText(QRectF(14, rect.top(), kWidth - 14, kMaskHeader), Qt::AlignVCenter | Qt::AlignLeft,
                             chevron + QStringLiteral(" Masks  ") + QString::number(masks.size()));
            painter.setPen(secondary);
            painter.drawText(QRectF(kWidth - 24, rect.top() + 3, 18, 18), Qt::AlignCenter, QStringLiteral("+"));
            if (!m_editor.masksCollapsed) {
                const auto labels = MaskTrack::uniqueLabels(masks);
                const auto selected = m_editor.selectedRefs();
                double y = rect.top() + kMaskHeader;
                for (const MaskRegion& mask : masks) {
                    const QRectF label(0, y, kWidth, kMaskRow);
                    if (selected.contains(mask.id))
                        painter.fillRect(label, LanePalette::withAlpha(palette().color(QPalette::WindowText), 0.07));
                    QFont maskFont = font;
                    maskFont.setWeight(selected.contains(mask.id) ? QFont::DemiBold : QFont::Normal);
                    painter.setFont(maskFont);
                    painter.setPen(palette().color(QPalette::WindowText));
                    auto name = labels.find(mask.id);
                    const QString text = symbolGlyph(QString::fromStdString(BlockLanes::maskMotionIcon(mask))) +
                                         QStringLiteral(" ") +
                                         QString::fromStdString(name != labels.end() ? name->second : MaskTrack::kindLabel(mask));
                    painter.drawText(label.adjusted(27, 0, -18, 0), Qt::AlignVCenter | Qt::AlignLeft,
                                     painter.fontMetrics().elidedText(text, Qt::ElideRight, int(kWidth - 45)));
                    if (!MaskTrack::guessStarts(mask).empty()) {
                        painter.setPen(Qt::NoPen);
                        painter.setBrush(LanePalette::check());
                        painter.drawEllipse(QRectF(kWidth - 16, label.center().y() - 3, 6, 6));
                    }
                    y += kMaskRow;
                }
            }
        } else {
            QString title = titleOf(row.lane);
            QString symbol;
            if (isSound(row.lane) && !hasSound)
                title = QStringLiteral("Sound");
            painter.setPen(secondary);
            painter.drawText(rect.adjusted(14, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, title);
            if (isSound(row.lane) && hasSound) {
                const AudioLane& lane =
                    row.lane == TimelineLane::phone ? m_editor.edits().audio.phone : m_editor.edits().audio.voice;
                painter.setPen(lane.isMuted ? secondary
                                            : (row.lane == TimelineLane::phone ? LanePalette::phone() : LanePalette::voice()));
                painter.drawText(switchRect(row.lane), Qt::AlignCenter,
                                 lane.isMuted ? QStringLiteral("\u2298") : QStringLiteral("\u266B"));
            } else if (row.lane == TimelineLane::taps) {
                const bool clicksOn = !m_editor.edits().audio.clicks.isMuted;
                painter.setPen(clicksOn ? palette().color(QPalette::Highlight) : secondary);
                painter.drawText(switchRect(row.lane), Qt::AlignCenter,
                                 clicksOn ? QStringLiteral("\u266B") : QStringLiteral("\u2298"));
            }
        }
        if (m_hovered == row.lane) {
            painter.setPen(palette().color(QPalette::PlaceholderText));
            painter.drawText(QRectF(3, rect.top(), 10, std::min(rect.height(), 40.0)), Qt::AlignCenter,
                             QStringLiteral("\u2261"));
        }
        if (m_dropTarget == row.lane)
            painter.fillRect(QRectF(0, rect.top() - 4.5, kWidth, 3), palette().color(QPalette::Highlight));
    }
}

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
        m_editor.editTapClicks(m_editor.edits().audio.clicks.isMuted);
        return true;
    }
    return false;
}

bool TrackLabels::handleMasks(const QPointF& point, bool isContextMenu, const QPoint& global) {
    const auto& masks = m_editor.edits().masks;
    const QRectF rect = rowRect(TimelineLane::masks);
    if (masks.empty() || !rect.contains(point))
        return false;
    const double y = point.y() - rect.top();
    if (y < kMaskHeader) {
        if (isContextMenu)
            return false;
        if (point.x() >= kWidth - 24)
            m_editor.addMaskAtPlayhead(MaskStyle::blur);
        else
            m_editor.masksCollapsed = !m_editor.masksCollapsed;
        return true;
    }
    const auto index = static_cast<std::size_t>((y - kMaskHeader) / kMaskRow);
    if (m_editor.masksCollapsed || index >= masks.size())
        return false;
    const Uuid id = masks[index].id;
    if (isContextMenu) {
        QMenu menu(this);
        BlockLanes::addMaskMenu(menu, m_editor, id);
        menu.exec(global);
    } else {
        m_editor.setSelection(EditorSelection::mask(id));
        m_editor.setExtraSelection({});
    }
    return true;
}

void TrackLabels::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    auto lane = laneAt(event->position());
    if (!lane)
        return;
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
    if ((event->position() - *m_pressAt).manhattanLength() < 4)
        return;
    auto pressed = laneAt(*m_pressAt);
    m_pressAt.reset();
    if (!pressed)
        return;
    auto* drag = new QDrag(this);
    auto* data = new QMimeData;
    data->setText(QString::fromStdString(std::string(rawText(*pressed))));
    drag->setMimeData(data);
    drag->exec(Qt::MoveAction);
}

void TrackLabels::leaveEvent(QEvent*) {
    m_hovered.reset();
    update();
}

bool TrackLabels::acceptDrop(const QString& text, TimelineLane target) {
    auto dragged = fromRawText<TimelineLane>(text.toStdString());
    if (!dragged)
        return false;
    m_actions.onDrop(*dragged, target);
    return true;
}

void TrackLabels::dragEnterEvent(QDragEnterEvent* event) {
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
    up->setEnabled(!m_rows.empty() && m_rows.front().lane != lane);
    down->setEnabled(!m_rows.empty() && m_rows.back().lane != lane);
    menu.addSeparator();
    menu.addAction(QStringLiteral("Reset Track Order"), [this] { m_actions.onReset(); });
}

void TrackLabels::contextMenuEvent(QContextMenuEvent* event) {
    if (handleMasks(event->pos(), true, event->globalPos()))
        return;
    auto lane = laneAt(event->pos());
    if (!lane)
        return;
    QMenu menu(this);
    buildMenu(menu, *lane);
    menu.exec(event->globalPos());
}

bool TrackLabels::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        if (laneAt(help->pos()))
            QToolTip::showText(help->globalPos(), QStringLiteral("Drag to reorder tracks"), this);
        else
            QToolTip::hideText();
        return true;
    }
    return QWidget::event(event);
}

}  // namespace mirovan
