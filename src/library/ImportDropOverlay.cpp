/*
 * Builds and paints two drop hints: an overlay laid over a window and a banner with an icon and
 * two texts. Each constructor lays out child labels once, and each paint event draws the panel
 * behind them through one shared helper. Only the inset, radius, opacities and line measures
 * differ between the two. The panel colours are read from the widget's palette at every paint,
 * while the icon colours are settled at construction.
 */
#include "library/ImportDropOverlay.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include "ui/PlainLabel.h"
#include "ui/SymbolIcons.h"

namespace mirovan {
namespace {

QColor accent(const QWidget& widget, double opacity) {
    QColor color = widget.palette().color(QPalette::Highlight);
    color.setAlphaF(opacity);
    return color;
}

// A rounded rectangle filled, and outlined inside its edge by a dashed line.
void paintDashedPanel(QPainter& painter, const QRectF& area, double radius, const QColor& fill, const QColor& line,
                      double lineWidth, double dash, double gap) {
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath panel;
    panel.addRoundedRect(area, radius, radius);
    painter.fillPath(panel, fill);
    QPen pen(line, lineWidth);
    // Qt counts dashes in pen widths, so lengths in points are divided by the width: 8 and 6 with
    // a 2-point line become 4 and 3.
    pen.setDashPattern({dash / lineWidth, gap / lineWidth});
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    // A stroke is centred on its path, so the path moves in by half the width to keep the line
    // inside the fill. The radius shrinks equally to keep the corners concentric: 14 becomes 13
    // for a 2-point line.
    const double half = lineWidth / 2;
    painter.drawRoundedRect(area.adjusted(half, half, -half, -half), radius - half, radius - half);
}

}  // namespace

ImportDropOverlay::ImportDropOverlay(QString title, std::optional<QString> detail, QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("importDropOverlay"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* column = new QVBoxLayout(this);
    column->setSpacing(10);
    // This stretch and the one at the end share the spare height, which centres the tile and texts
    // vertically.
    column->addStretch();
    auto* tile = new QLabel(this);
    tile->setFixedSize(56, 56);
    tile->setAlignment(Qt::AlignCenter);
    // Integer arithmetic from left to right: 26 * 4 / 3 is 104 / 3, so 34. Writing 4 / 3 first
    // would give 1 and leave the icon at 26.
    tile->setPixmap(symbolPixmap("film", 26 * 4 / 3, Qt::white, devicePixelRatioF()));
    tile->setStyleSheet(QStringLiteral("background: %1; border-radius: 14px;")
                            .arg(palette().color(QPalette::Highlight).name()));
    column->addWidget(tile, 0, Qt::AlignHCenter);
    auto* heading = plainLabel(title, this);
    heading->setObjectName(QStringLiteral("importDropTitle"));
    restyleFont(heading, 1.4, QFont::DemiBold);
    column->addWidget(heading, 0, Qt::AlignHCenter);
    // A missing detail and an empty one are treated alike: no label is made, so no extra spacing
    // appears under the title.
    if (detail && !detail->isEmpty()) {
        auto* more = plainLabel(*detail, this);
        more->setObjectName(QStringLiteral("importDropDetail"));
        more->setWordWrap(true);
        more->setAlignment(Qt::AlignHCenter);
        more->setMaximumWidth(380);
        more->setForegroundRole(QPalette::PlaceholderText);
        column->addWidget(more, 0, Qt::AlignHCenter);
    }
    column->addStretch();
}

void ImportDropOverlay::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paintDashedPanel(painter, QRectF(rect()).adjusted(kInset, kInset, -kInset, -kInset), kRadius, accent(*this, 0.12),
                     accent(*this, 1), 2, 8, 6);
}

ImportHintBanner::ImportHintBanner(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("importHintBanner"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(14, 10, 14, 10);
    row->setSpacing(12);
    auto* symbol = new QLabel(this);
    symbol->setPixmap(symbolPixmap("iphone", 18 * 4 / 3, palette().color(QPalette::Highlight), devicePixelRatioF()));
    row->addWidget(symbol, 0, Qt::AlignVCenter);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto* heading = plainLabel(QStringLiteral("Already recorded on your phone?"), this);
    restyleFont(heading, 1, QFont::DemiBold);
    texts->addWidget(heading);
    auto* detail = plainLabel(
        QStringLiteral("Drop a screen recording here, or use Import Video. Mirovan puts it in a frame and opens it in the editor."),
        this);
    detail->setWordWrap(true);
    detail->setForegroundRole(QPalette::PlaceholderText);
    restyleFont(detail, 0.85);
    texts->addWidget(detail);
    // The stretch of 1 hands the spare width to the texts, so the detail wraps as late as it can.
    row->addLayout(texts, 1);
}

void ImportHintBanner::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paintDashedPanel(painter, QRectF(rect()), 10, accent(*this, 0.06), accent(*this, 0.5), 1, 5, 4);
}

}  // namespace mirovan
