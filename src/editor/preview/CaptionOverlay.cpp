/*
 * Turns pointer actions on the caption under the playhead into edits of the project. The model
 * holds the truth: handlers change it, and refresh() reads it back to show or hide the overlay,
 * open or close the edit field, and place the guide. The field thus follows the model's
 * editingCaption, which a double click sets and a commit or Escape clears. The widget covers the
 * whole picture but is masked down to the caption and the field.
 */
#include "editor/preview/CaptionOverlay.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <utility>

#include "editor/model/EditorModel.h"
#include "editor/preview/CaptionEditField.h"
#include "editor/timeline/ObserveModel.h"

namespace mirovan {

namespace {

// Points the pointer must travel from the press before it counts as a drag; a release before that
// selects the caption.
constexpr double kDragThreshold = 3;

}  // namespace

CaptionOverlay::CaptionOverlay(EditorModel& editor, QWidget* parent) : QWidget(parent), m_editor(editor) {
    setMouseTracking(true);
    // The guide spans the whole picture and takes no clicks, beside the overlay.
    m_guide = new QWidget(parent);
    m_guide->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_guide->setAutoFillBackground(true);
    QPalette yellow = m_guide->palette();
    yellow.setColor(QPalette::Window, QColor(255, 214, 10, int(0.8 * 255)));
    m_guide->setPalette(yellow);
    m_guide->hide();
    m_observers.push_back(observeModel(editor.editsRevision(), [this](int) { refresh(); }));
    m_observers.push_back(observeModel(editor.playhead(), [this](double) { refresh(); }));
    m_observers.push_back(observeModel(editor.playback().isPlaying(), [this](bool) { refresh(); }));
    m_observers.push_back(observeModel(editor.view.editingCaption, [this](const std::optional<Uuid>&) { refresh(); }));
    m_observers.push_back(editor.stillPreview().previewChanged().connect([this] { refresh(); }));
}

double CaptionOverlay::fieldFontSize(double height, double width) {
    // A box 40 high and 600 wide counts as one line and gives 16.8; at 120 high, 720 / 600 makes
    // it two lines and gives 25.2.
    const double lines = std::floor(6 * height / std::max(1.0, width)) + 1;
    return height * 0.42 / lines;
}

std::optional<QRectF> CaptionOverlay::captionBox() const {
    if (m_editor.playback().isPlaying().get() || !m_editor.captions().captionAtPlayhead())
        return std::nullopt;
    const auto frame = m_editor.captions().captionFrameAtPlayhead();
    if (!frame)
        return std::nullopt;
    // The frame is a share of the picture, so it is scaled by the overlay's own size, which must
    // match the picture's.
    return QRectF(frame->minX() * width(), frame->minY() * height(), frame->width() * width(),
                  frame->height() * height());
}

bool CaptionOverlay::showsCentreGuide() const {
    return m_dragStart && m_editor.edits().captionStyle.horizontal == 0.5;
}

void CaptionOverlay::refresh() {
    const auto box = captionBox();
    setToolTip(box ? QStringLiteral("Double-click to edit. Drag to move.") : QString());
    const auto line = m_editor.captions().captionAtPlayhead();
    // Without a box there is no editing, so a field that is open closes when the caption leaves
    // the playhead or playback starts.
    const bool editing = box && line && m_editor.view.editingCaption.get() == line->id;
    if (editing && !m_field)
        openField(*line);
    else if (!editing && m_field)
        closeField();
    // Comes after opening or closing, since the mask has to take in the field or leave it out
    // again.
    placeField();
    setVisible(box.has_value());
    m_guide->setGeometry(width() / 2, 0, 1, height());
    m_guide->setVisible(showsCentreGuide());
    m_guide->raise();
    update();
}

void CaptionOverlay::paintEvent(QPaintEvent*) {
    const auto box = captionBox();
    if (!box || m_field || !(m_isHovering || m_dragStart))
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPen dashed(QColor(255, 255, 255, int(0.9 * 255)), 1.5);
    // Dash lengths count in pen widths, so 4 / 1.5 of a 1.5-point pen is 4 points.
    dashed.setDashPattern({4 / 1.5, 3 / 1.5});
    painter.setPen(dashed);
    // Half the pen's width is taken back, so the outer edge of the stroke lies 4 points outside
    // the caption, where the pointer's hit area ends too.
    painter.drawRoundedRect(box->adjusted(-4 + 0.75, -4 + 0.75, 4 - 0.75, 4 - 0.75), 6, 6);
}

void CaptionOverlay::mousePressEvent(QMouseEvent* event) {
    const auto box = captionBox();
    if (!box || !box->adjusted(-4, -4, 4, 4).contains(event->position()) || event->button() != Qt::LeftButton) {
        // An ignored press travels on to the parent, so the preview can take it as its own click.
        event->ignore();
        return;
    }
    m_pressPoint = event->position();
}

void CaptionOverlay::mouseMoveEvent(QMouseEvent* event) {
    if (!m_pressPoint) {
        const auto box = captionBox();
        const bool hovering = box && box->adjusted(-4, -4, 4, 4).contains(event->position());
        if (hovering != m_isHovering) {
            m_isHovering = hovering;
            update();
        }
        event->setAccepted(hovering);
        return;
    }
    const QPointF moved = event->position() - *m_pressPoint;
    // A move of (2, 2) is about 2.8 points and still a click; (3, 0) starts the drag.
    if (!m_dragStart && std::hypot(moved.x(), moved.y()) < kDragThreshold)
        return;
    if (!m_dragStart) {
        const CaptionStyle& style = m_editor.edits().captionStyle;
        m_dragStart = std::pair(style.horizontal, style.position);
    }
    const auto [x, y] = *m_dragStart;
    const double w = std::max(1, width());
    const double h = std::max(1, height());
    // Each move is counted from the press and applied to the style as it was when the drag began,
    // so steps don't add up. In an 800 by 600 picture, 40 points right and 30 up add 0.05 to both
    // values; y is subtracted because position grows upwards.
    m_editor.captions().editCaptionStyle("caption-position", [&, x = x, y = y](CaptionStyle& style) {
        style.horizontal = x + moved.x() / w;
        style.position = y - moved.y() / h;
    });
    refresh();
}

void CaptionOverlay::mouseReleaseEvent(QMouseEvent*) {
    const bool wasDrag = m_dragStart.has_value();
    // Cleared before refresh(), which would otherwise keep the centre guide on show.
    m_dragStart.reset();
    if (m_pressPoint && !wasDrag)
        if (const auto line = m_editor.captions().captionAtPlayhead())
            m_editor.setSelection(EditorSelection::caption(line->id));
    m_pressPoint.reset();
    refresh();
}

void CaptionOverlay::mouseDoubleClickEvent(QMouseEvent* event) {
    const auto box = captionBox();
    const auto line = m_editor.captions().captionAtPlayhead();
    if (!box || !line || !box->adjusted(-4, -4, 4, 4).contains(event->position())) {
        event->ignore();
        return;
    }
    m_editor.playback().stop();
    m_editor.setSelection(EditorSelection::caption(line->id));
    // The field isn't opened here: the observer of editingCaption calls refresh(), which does it.
    m_editor.view.editingCaption.set(line->id);
}

void CaptionOverlay::leaveEvent(QEvent*) {
    m_isHovering = false;
    update();
}

void CaptionOverlay::openField(const CaptionLine& line) {
    // A copy of the line as it was at the start; commitField() compares the typed words with it.
    m_fieldLine = line;
    const auto box = captionBox();
    m_field = new CaptionEditField(box ? fieldFontSize(box->height(), box->width()) : 12, this);
    // Filled before the callbacks are set, so the first text doesn't trigger a placement.
    m_field->setText(QString::fromStdString(line.text));
    m_field->onReturn = [this] { commitField(); };
    m_field->onEscape = [this] { m_editor.view.editingCaption.set(std::nullopt); };
    m_field->onFocusLost = [this] { commitField(); };
    // Growing by a line keeps the field centred on the caption.
    m_field->onHeightChange = [this] { placeField(); };
    m_field->show();
    m_field->setFocus();
}

void CaptionOverlay::placeField() {
    const auto box = captionBox();
    if (m_field && box) {
        const double fieldWidth = std::max(220.0, box->width());
        // The width goes first, because fittingHeight() wraps the text at the width the field has.
        // A caption 100 wide still gets a field of 220, centred on it.
        m_field->resize(int(fieldWidth), m_field->height());
        const double fieldHeight = m_field->fittingHeight();
        m_field->setGeometry(int(box->center().x() - fieldWidth / 2), int(box->center().y() - fieldHeight / 2),
                             int(fieldWidth), int(fieldHeight));
    }
    if (box) {
        // The extra 5 points leave room for the outline, which reaches 4 points out.
        QRegion region(box->adjusted(-5, -5, 5, 5).toAlignedRect());
        if (m_field)
            region += m_field->geometry();
        setMask(region);
    }
}

void CaptionOverlay::commitField() {
    // Both Return and a lost focus lead here. Once editingCaption has been cleared, as Escape
    // does, this check keeps a later loss of focus from committing the words.
    if (!m_field || !m_fieldLine || m_editor.view.editingCaption.get() != m_fieldLine->id)
        return;
    const std::string typed = m_field->text().toStdString();
    // Copied, because closeField() resets m_fieldLine when the model's change comes back through
    // refresh().
    const Uuid id = m_fieldLine->id;
    if (typed != m_fieldLine->text)
        m_editor.edit("caption-" + id.text(),
                      [&](ProjectEdits& edits) { EditorCaptions::setCaptionText(edits, id, typed); });
    m_editor.view.editingCaption.set(std::nullopt);
}

void CaptionOverlay::closeField() {
    // Emptied first, so a placeField() or commitField() reached while closing finds no field.
    CaptionEditField* field = std::exchange(m_field, nullptr);
    m_fieldLine.reset();
    field->onFocusLost = nullptr;
    field->onHeightChange = nullptr;
    field->hide();
    // Closing can begin inside the field's own key or focus handler, so the deletion waits for the
    // event loop.
    field->deleteLater();
}

}  // namespace mirovan
