/*
 * Draws a saved shot as a row with a small diagram, and turns mouse input into the callbacks play,
 * update, remove and move. The press point links the mouse handlers: a press records it, moving
 * far enough clears it and starts a drag, and a release with it still set plays the shot. A
 * dragged row carries its slot number as text, which the receiving row checks on the drop. Rows
 * don't know the list they stand in, so reordering is left to the callback.
 */
#include "stage/inspector/ShotRow.h"

#include <QAction>
#include <QApplication>
#include <QDrag>
#include <QDragEnterEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMimeData>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <algorithm>

#include "ui/InspectorStyle.h"
#include "stage/inspector/ShotsSection.h"
#include "ui/SymbolIcons.h"

namespace mirovan {
namespace {

constexpr double kPhoneHeight = 29.92;

QColor accent(const QWidget* widget) { return widget->palette().color(QPalette::Highlight); }

QColor primary(const QWidget* widget, double opacity) {
    QColor color = widget->palette().color(QPalette::WindowText);
    color.setAlphaF(static_cast<float>(opacity));
    return color;
}

}  // namespace

ShotDiagram::ShotDiagram(const Shot& shot, double phoneAspect, QWidget* parent)
    : QWidget(parent), m_shot(shot), m_phoneAspect(phoneAspect) {
    setFixedSize(static_cast<int>(kWidth), static_cast<int>(kHeight));
}

// The offset counts from the middle in fractions of the stage: (0, 0) puts the centre at (27, 17),
// and x = 0.25 moves it to 0.75 * 54 = 40.5. The box isn't clamped; paintEvent() clips what sticks
// out.
QRectF ShotDiagram::phoneBox() const {
    const double height = m_shot.phoneScale * kPhoneHeight;
    const double width = m_phoneAspect * height;
    const QPointF centre((m_shot.phoneOffset.x + 0.5) * kWidth, (m_shot.phoneOffset.y + 0.5) * kHeight);
    return {centre.x() - width / 2, centre.y() - height / 2, width, height};
}

QRectF ShotDiagram::viewBox() const {
    // This also keeps the clamp below valid: a zoom under 1 would give a margin above 0.5 and so a
    // lower bound above the upper one, which std::clamp doesn't allow.
    if (m_shot.zoom <= 1)
        return {};
    const double zoom = m_shot.zoom;
    // The view is 1 / zoom of the stage, so its centre must stay half of that from the edges. With
    // zoom 2 the margin is 0.25: a focus at x = 0.1 moves to 0.25, which gives centre 13.5, width
    // 27 and a box from 0 to 27.
    const double margin = 1 / (2 * zoom);
    const QPointF centre(std::clamp(m_shot.focus.x, margin, 1 - margin) * kWidth,
                         std::clamp(m_shot.focus.y, margin, 1 - margin) * kHeight);
    const QSizeF size(kWidth / zoom, kHeight / zoom);
    return {centre.x() - size.width() / 2, centre.y() - size.height() / 2, size.width(), size.height()};
}

void ShotDiagram::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath clip;
    clip.addRoundedRect(QRectF(0, 0, kWidth, kHeight), 4, 4);
    painter.setClipPath(clip);
    painter.fillPath(clip, primary(this, 0.08));
    QPainterPath phone;
    phone.addRoundedRect(phoneBox(), 2, 2);
    painter.fillPath(phone, primary(this, 0.35));
    if (const QRectF box = viewBox(); !box.isEmpty()) {
        QPen pen(accent(this), 1.5);
        pen.setMiterLimit(10);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        // Inside its bounds: the line's half width inward.
        painter.drawRoundedRect(box.adjusted(0.75, 0.75, -0.75, -0.75), 2, 2);
    }
}

// Diagram and labels are made once from the shot and have no setters, so a changed shot needs a
// new row.
ShotRow::ShotRow(int slot, const Shot& shot, bool isActive, double phoneAspect, Actions actions, QWidget* parent)
    : QWidget(parent), m_slot(slot), m_isActive(isActive), m_actions(std::move(actions)) {
    setAcceptDrops(true);
    setAccessibleDescription(isActive ? QStringLiteral("active") : QString());
    setToolTip(QStringLiteral("Move the view to shot %1. Drag to reorder.").arg(slot));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 2, 0, 2);
    layout->setSpacing(10);
    layout->addWidget(new ShotDiagram(shot, phoneAspect, this));
    auto* texts = new QVBoxLayout;
    texts->setSpacing(1);
    auto* title = plainLabel("Shot " + std::to_string(slot), this);
    QFont titleFont = title->font();
    titleFont.setWeight(isActive ? QFont::DemiBold : QFont::Normal);
    title->setFont(titleFont);
    texts->addWidget(title);
    // The same test as in viewBox(), so the text and the drawn box agree. A zoom of 1.04 still
    // counts as a close-up and reads 1.0×.
    const std::string subtitle =
        shot.zoom <= 1 ? std::string("Wide") : QStringLiteral("Close-up · %1×").arg(shot.zoom, 0, 'f', 1).toStdString();
    auto* detail = secondaryLabel(subtitle, this);
    detail->setFont(captionFont());
    detail->setObjectName(QStringLiteral("subtitle"));
    // One line: wrapped, it would run into the next row.
    detail->setWordWrap(false);
    texts->addWidget(detail);
    layout->addLayout(texts, 1);
    if (isActive) {
        auto* check = new QLabel(this);
        check->setPixmap(symbolPixmap("checkmark.circle.fill", 14, accent(this), devicePixelRatioF()));
        layout->addWidget(check);
    }
    auto* shortcut = new QLabel(QStringLiteral("Ctrl+Alt+%1").arg(slot), this);
    QFont mono = QFont(QStringLiteral("monospace"));
    mono.setStyleHint(QFont::Monospace);
    mono.setPointSizeF(captionFont().pointSizeF());
    shortcut->setFont(mono);
    QPalette shortcutPalette = shortcut->palette();
    shortcutPalette.setColor(QPalette::WindowText,
                             isActive ? accent(this) : palette().color(QPalette::PlaceholderText));
    shortcut->setPalette(shortcutPalette);
    layout->addWidget(shortcut);

    // With this policy Qt builds the context menu from the widget's own actions, in the order they
    // are added below.
    setContextMenuPolicy(Qt::ActionsContextMenu);
    auto* update = new QAction(QStringLiteral("Update to Current View"), this);
    connect(update, &QAction::triggered, this, [this] { m_actions.update(); });
    auto* remove = new QAction(QStringLiteral("Delete"), this);
    connect(remove, &QAction::triggered, this, [this] { m_actions.remove(); });
    addAction(update);
    addAction(remove);
}

bool ShotRow::acceptDrop(const QString& text) {
    const auto source = droppedShotSlot(text.toStdString());
    if (!source || *source == m_slot)
        return false;
    m_actions.move(*source);
    return true;
}

void ShotRow::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        m_pressedAt = event->position().toPoint();
    QWidget::mousePressEvent(event);
}

void ShotRow::mouseMoveEvent(QMouseEvent* event) {
    // The distance is the sum of both axes: a move of (6, 5) counts as 11 and starts a drag at a
    // threshold of 10. Smaller moves leave the press a click.
    if (!m_pressedAt || (event->position().toPoint() - *m_pressedAt).manhattanLength() < QApplication::startDragDistance())
        return;
    // Cleared before exec(), which runs its own event loop until the drop, so the release that
    // ends a drag can't count as a click.
    m_pressedAt.reset();
    auto* drag = new QDrag(this);
    auto* data = new QMimeData;
    data->setText(QString::number(m_slot));
    drag->setMimeData(data);
    drag->exec(Qt::MoveAction);
}

void ShotRow::mouseReleaseEvent(QMouseEvent* event) {
    // Letting go outside the row cancels the click. The press is cleared before play() is called,
    // so no state of the row is touched after the callback.
    const bool clicked = m_pressedAt && rect().contains(event->position().toPoint());
    m_pressedAt.reset();
    if (clicked)
        m_actions.play();
}

void ShotRow::dragEnterEvent(QDragEnterEvent* event) {
    // Text of whatever content marks the row as a target; whether it names a usable slot is
    // settled in dropEvent().
    if (!event->mimeData()->hasText())
        return;
    event->acceptProposedAction();
    setDropTarget(true);
}

void ShotRow::dragLeaveEvent(QDragLeaveEvent*) { setDropTarget(false); }

void ShotRow::dropEvent(QDropEvent* event) {
    setDropTarget(false);
    const QString text = event->mimeData()->text();
    // The look changes after the drop has returned: this row may go with it.
    const auto source = droppedShotSlot(text.toStdString());
    if (!source || *source == m_slot) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    // The text is copied because the event is gone when the queued call runs. With this row as the
    // context, Qt drops the call if the row is deleted first.
    QMetaObject::invokeMethod(this, [this, text] { acceptDrop(text); }, Qt::QueuedConnection);
}

// The flag changes just what paintEvent() draws, a line along the top edge, so the layout doesn't
// shift while a drag passes over.
void ShotRow::setDropTarget(bool on) {
    m_isDropTarget = on;
    update();
}

void ShotRow::paintEvent(QPaintEvent* event) {
    QWidget::paintEvent(event);
    if (!m_isDropTarget)
        return;
    QPainter painter(this);
    painter.fillRect(QRectF(0, 0, width(), 2), accent(this));
}

}  // namespace mirovan
