/*
 * Paints one tile of the background grid by hand: a tinted symbol over an elided title on a
 * rounded fill. The constructor stores the title as the button's text, and both the size hint and
 * paintEvent read it back from there. Both also stack the same constants from top to bottom, so a
 * change to one layout has to be made in the other. The checked state picks the colours, and
 * setSelected is what writes it.
 */
#include "stage/inspector/BackgroundKindTile.h"

#include <QPainter>
#include <QPainterPath>

#include "ui/InspectorStyle.h"
#include "ui/SymbolIcons.h"

namespace mirovan {
namespace {

constexpr int kPadding = 9;
constexpr int kLineGap = 5;
// The symbol is drawn at about the 15-point medium text it stands beside on other systems.
constexpr int kGlyphSide = 16;
// Opacity of the text colour when it serves as the fill of an unchecked tile, so the fill follows
// light and dark palettes.
constexpr double kIdleFill = 0.07;

}  // namespace

const char* BackgroundKindTile::title(BackgroundKind kind) {
    switch (kind) {
    case BackgroundKind::wallpaper: return "Wallpaper";
    case BackgroundKind::gradient: return "Gradient";
    case BackgroundKind::color: return "Color";
    case BackgroundKind::image: return "Image";
    case BackgroundKind::ambient: return "Ambient";
    case BackgroundKind::motion: return "Animated";
    }
    // The switch has no default label, so a compiler that checks enum switches can point out a
    // kind without a case. Such a value ends here with an empty name.
    return "";
}

const char* BackgroundKindTile::symbol(BackgroundKind kind) {
    switch (kind) {
    case BackgroundKind::wallpaper: return "menubar.dock.rectangle";
    case BackgroundKind::gradient: return "circle.lefthalf.filled";
    case BackgroundKind::color: return "paintpalette";
    case BackgroundKind::image: return "photo";
    case BackgroundKind::ambient: return "tv.inset.filled";
    case BackgroundKind::motion: return "sparkles";
    }
    return "";
}

BackgroundKindTile::BackgroundKindTile(BackgroundKind kind, QWidget* parent) : QAbstractButton(parent), m_kind(kind) {
    const QString name = QString::fromUtf8(title(kind));
    setText(name);
    setToolTip(name);
    setAccessibleName(name);
    setCheckable(true);
    setFocusPolicy(Qt::TabFocus);
    setFont(captionFont());
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void BackgroundKindTile::setSelected(bool selected) {
    // Works although clicks change nothing, because setChecked does not go through nextCheckState.
    setChecked(selected);
    setAccessibleDescription(selected ? QStringLiteral("selected") : QString());
    update();
}

QSize BackgroundKindTile::sizeHint() const {
    // The height is 9 + 18 + 5 + 9, so 41 plus one line of the caption font.
    return {fontMetrics().horizontalAdvance(text()) + 2 * kPadding,
            kPadding + symbolSide + kLineGap + fontMetrics().height() + kPadding};
}

// The width may shrink far below the title, which paintEvent then elides; the height may not.
QSize BackgroundKindTile::minimumSizeHint() const { return {10, sizeHint().height()}; }

void BackgroundKindTile::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor ink = isChecked() ? QColor(Qt::white) : palette().color(QPalette::WindowText);
    QColor fill = palette().color(isChecked() ? QPalette::Highlight : QPalette::WindowText);
    if (!isChecked())
        fill.setAlphaF(kIdleFill);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), cornerRadius, cornerRadius);
    painter.fillPath(shape, fill);

    const QRect symbolFrame(0, kPadding, width(), symbolSide);
    const QPixmap glyph = symbolPixmap(symbol(m_kind), kGlyphSide, ink, devicePixelRatioF());
    // A pixmap counts its size in device pixels: 32 pixels at ratio 2 are 16 here.
    const QSizeF glyphSize = QSizeF(glyph.size()) / glyph.devicePixelRatio();
    // QRect::center() rounds down. The band covers rows 9 to 26 and reports 17, while its middle
    // is at 18, hence the + 1. A glyph 16 high then starts at 10.
    painter.drawPixmap(QPointF(symbolFrame.center().x() + 1 - glyphSize.width() / 2,
                               symbolFrame.center().y() + 1 - glyphSize.height() / 2),
                       glyph);

    // QRect::bottom() is the last row inside, so the title starts at 26 + 1 + 5 = 32, as
    // sizeHint() reserves.
    const QRect titleFrame(kPadding / 2, symbolFrame.bottom() + 1 + kLineGap, width() - kPadding,
                           fontMetrics().height());
    painter.setPen(ink);
    painter.drawText(titleFrame, Qt::AlignCenter, fontMetrics().elidedText(text(), Qt::ElideRight, titleFrame.width()));
    if (hasFocus()) {
        painter.setPen(QPen(palette().color(QPalette::Highlight), 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), cornerRadius, cornerRadius);
    }
}

}  // namespace mirovan
