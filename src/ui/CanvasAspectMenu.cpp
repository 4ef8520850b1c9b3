/*
 * Draws the aspect chooser and builds its popover of rows. The button's text and the checkmark
 * come from the selection function; a clicked row passes its aspect to the select function, closes
 * the popover and lets refresh() read the value back, so the text shows what the owner really
 * holds. The popover is built anew for each opening and owns its rows, so `m_rows` is valid only
 * while it is open.
 */
#include "ui/CanvasAspectMenu.h"

#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include "model/look/CanvasAspectTitle.h"
#include "ui/Popover.h"
#include "ui/SymbolIcons.h"

namespace mirovan {
namespace {

constexpr int kCheckSide = 11;
constexpr int kSpacing = 8;
constexpr int kRowHeight = 26;
constexpr int kMenuWidth = 180;
constexpr qreal kGlyphLine = 1.2;

}  // namespace

QString canvasAspectLabel(CanvasAspect aspect) {
    const std::string_view title = canvasAspectTitle(aspect);
    return QString::fromUtf8(title.data(), static_cast<qsizetype>(title.size()));
}

// Except for the fixed 9 by 16 portrait, the width is 16 and the height follows from the ratio:
// 16:9 gives 9, 4:3 gives 12, and `free` uses 1.4, about 11.4.
QSizeF aspectGlyphSize(CanvasAspect aspect) {
    switch (aspect) {
    case CanvasAspect::free: return {16, 16 / 1.4};
    case CanvasAspect::widescreen: return {16, 16 / (16.0 / 9.0)};
    case CanvasAspect::portrait: return {9, 16};
    case CanvasAspect::square: return {16, 16};
    case CanvasAspect::classic: return {16, 16 / (4.0 / 3.0)};
    }
    // Reached only by a value outside the cases above; a default QSizeF is invalid, not zero.
    return {};
}

void paintAspectGlyph(QPainter& painter, const QRectF& box, CanvasAspect aspect, const QColor& color) {
    const QSizeF size = aspectGlyphSize(aspect);
    QRectF outline(box.center().x() - size.width() / 2, box.center().y() - size.height() / 2, size.width(),
                   size.height());
    // An inner stroke: the line stays inside the glyph's frame.
    outline.adjust(kGlyphLine / 2, kGlyphLine / 2, -kGlyphLine / 2, -kGlyphLine / 2);
    QPen pen(color, kGlyphLine, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    pen.setMiterLimit(10);
    // Qt counts dashes in pen widths, so 2 / 1.2, about 1.67 widths, makes dashes and gaps of 2
    // points.
    if (aspect == CanvasAspect::free)
        pen.setDashPattern({2 / kGlyphLine, 2 / kGlyphLine});
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(outline, 2, 2);
    painter.restore();
}

AspectOptionRow::AspectOptionRow(CanvasAspect aspect, bool isSelected, QWidget* parent)
    : PopoverRow(parent), m_aspect(aspect), m_isSelected(isSelected) {
    // The label is painted by hand and not set as the button's text, so assistive tools get it
    // here.
    setAccessibleName(canvasAspectLabel(aspect));
}

QSize AspectOptionRow::sizeHint() const {
    const int label = QFontMetrics(font()).horizontalAdvance(canvasAspectLabel(m_aspect));
    // The checkmark's space counts in unselected rows too, and 12 is the gap between label and
    // glyph. A 60-point label needs 11 + 8 + 60 + 12 + 18 = 109 plus both paddings.
    return {2 * horizontalPadding + kCheckSide + kSpacing + label + 12 + glyphBox, kRowHeight};
}

void AspectOptionRow::paintContent(QPainter& painter, const QRect& content, const Colors& colors) {
    const int middle = content.center().y();
    if (m_isSelected)
        painter.drawPixmap(QPoint(content.left(), middle - kCheckSide / 2),
                           symbolPixmap("checkmark", kCheckSide, colors.primary, devicePixelRatioF()));
    const int labelLeft = content.left() + kCheckSide + kSpacing;
    painter.setPen(colors.primary);
    painter.drawText(QRect(labelLeft, content.top(), content.right() - glyphBox - labelLeft, content.height()),
                     Qt::AlignLeft | Qt::AlignVCenter, canvasAspectLabel(m_aspect));
    // QRect::right() is left + width - 1, hence the + 1: content from 0 with width 100 has right()
    // 99, so the box runs from 82 to 100.
    paintAspectGlyph(painter, QRectF(content.right() - glyphBox + 1, middle - glyphBox / 2.0, glyphBox, glyphBox),
                     m_aspect, isHovering() ? QColor(Qt::white) : colors.secondary);
}

CanvasAspectMenu::CanvasAspectMenu(std::function<CanvasAspect()> selection, std::function<void(CanvasAspect)> select,
                                   QWidget* parent)
    : ChooserButton(4, parent), m_selection(std::move(selection)), m_select(std::move(select)) {
    setObjectName(QStringLiteral("canvasAspect"));
    setToolTip(QStringLiteral("Canvas aspect ratio"));
    connect(this, &QAbstractButton::clicked, this, [this] { toggle(); });
    // Calls the selection function already during construction, so what it reads must exist by
    // then.
    refresh();
}

// Defined here because destroying the unique_ptr needs the complete Popover, which the header only
// declares.
CanvasAspectMenu::~CanvasAspectMenu() = default;

void CanvasAspectMenu::refresh() {
    setLabel(canvasAspectLabel(m_selection()));
}

bool CanvasAspectMenu::isPresented() const {
    return m_popover && m_popover->isVisible();
}

void CanvasAspectMenu::toggle() {
    if (isPresented()) {
        m_popover->close();
        return;
    }
    // The previous popover and its child rows are destroyed here, at the next opening, and not
    // inside a row's own click handler, which still runs when it closes the popover.
    m_popover = std::make_unique<Popover>(this);
    m_popover->setFixedWidth(kMenuWidth);
    auto* layout = new QVBoxLayout(m_popover.get());
    layout->setContentsMargins(6, 6, 6, 6);
    layout->setSpacing(2);
    m_rows.clear();
    const CanvasAspect current = m_selection();
    for (CanvasAspect aspect : kCanvasAspectsInMenuOrder) {
        auto* row = new AspectOptionRow(aspect, aspect == current, m_popover.get());
        connect(row, &QAbstractButton::clicked, this, [this, aspect] {
            m_select(aspect);
            m_popover->close();
            refresh();
        });
        layout->addWidget(row);
        m_rows.push_back(row);
    }
    m_popover->onClosed = [this] { m_rows.clear(); };
    m_popover->showBelow(this);
}

}  // namespace mirovan
