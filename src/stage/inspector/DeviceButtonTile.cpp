#include "stage/inspector/DeviceButtonTile.h"

#include <QPainter>
#include <QPainterPath>
#include <QTimer>

#include "ui/InspectorStyle.h"
#include "ui/SymbolIcons.h"

namespace mirovan {
namespace {

constexpr qreal kCornerRadius = 9;
constexpr int kButtonSymbolSide = 18;

}  // namespace

DeviceButtonTile::DeviceButtonTile(const std::string& title, const std::string& symbol,
                                   std::function<void(bool)> onChange, QWidget* parent)
    : QAbstractButton(parent), m_symbol(symbol), m_onChange(std::move(onChange)) {
    setText(QString::fromStdString(title));
    setAccessibleName(text());
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setMinimumWidth(10);
    connect(this, &QAbstractButton::pressed, this, [this] {
        m_isHeld = true;
        m_onChange(true);
    });
    connect(this, &QAbstractButton::released, this, [this] {
        if (!m_isHeld)
            return;
        m_onChange(false);
        // After the click that follows this release, which must not send a second tap.
        QTimer::singleShot(0, this, [this] { m_isHeld = false; });
    });
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (m_isHeld)
            return;
        m_onChange(true);
        m_onChange(false);
    });
}

QSize DeviceButtonTile::sizeHint() const {
    const QFontMetrics caption(captionFont());
    return {caption.horizontalAdvance(text()) + 12, 9 + kButtonSymbolSide + 5 + caption.height() + 9};
}

void DeviceButtonTile::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor fill = palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText);
    fill.setAlphaF(isDown() ? 0.16f : 0.07f);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), kCornerRadius, kCornerRadius);
    painter.fillPath(shape, fill);

    const QColor ink = palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText);
    const QPixmap symbol = symbolPixmap(m_symbol, kButtonSymbolSide, ink, devicePixelRatioF());
    const QRect symbolRect((width() - kButtonSymbolSide) / 2, 9, kButtonSymbolSide, kButtonSymbolSide);
    if (!symbol.isNull())
        painter.drawPixmap(symbolRect, symbol);
    painter.setFont(captionFont());
    painter.setPen(ink);
    const QRect titleRect(0, symbolRect.bottom() + 6, width(), height() - symbolRect.bottom() - 6 - 9);
    painter.drawText(titleRect, Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine,
                     painter.fontMetrics().elidedText(text(), Qt::ElideRight, width() - 4));
}

}  // namespace mirovan
