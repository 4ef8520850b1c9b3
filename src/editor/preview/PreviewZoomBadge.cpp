/*
 * Draws a fading capsule button with a fit symbol and the magnification text. setMagnification
 * sets the text and resizes the widget through sizeHint, whose paddings paintEvent reuses to place
 * symbol and text. setShown runs the one animation, which writes m_opacity for paintEvent to read;
 * the widget is hidden when a fade-out finishes, not when it starts.
 */
#include "editor/preview/PreviewZoomBadge.h"

#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>

#include "editor/preview/PreviewGeometry.h"
#include "ui/PanelBackground.h"
#include "ui/SymbolIcons.h"

namespace mirovan {

namespace {

constexpr int kPaddingX = 10;
constexpr int kPaddingY = 6;
constexpr int kSymbol = 11;
constexpr int kSpacing = 4;
constexpr int kFadeMs = 150;

}  // namespace

PreviewZoomBadge::PreviewZoomBadge(std::function<void()> onReset, QWidget* parent) : QToolButton(parent) {
    setObjectName(QStringLiteral("zoom-badge"));
    setToolTip(QStringLiteral("Fit the whole frame"));
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::ArrowCursor);
    QFont badge = font();
    badge.setPixelSize(11);
    badge.setWeight(QFont::DemiBold);
    setFont(badge);
    connect(this, &QToolButton::clicked, this, [onReset = std::move(onReset)] {
        if (onReset)
            onReset();
    });
    m_fade = new QVariantAnimation(this);
    m_fade->setDuration(kFadeMs);
    m_fade->setEasingCurve(QEasingCurve::OutCubic);
    connect(m_fade, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_opacity = value.toDouble();
        update();
    });
    // m_shown holds the latest request, so a finished fade-in leaves the widget visible.
    connect(m_fade, &QVariantAnimation::finished, this, [this] {
        if (!m_shown)
            hide();
    });
}

void PreviewZoomBadge::setShown(bool shown) {
    if (shown == m_shown)
        return;
    m_shown = shown;
    m_fade->stop();
    // Starting from the current opacity lets a reversal continue without a jump: hiding at 0.4
    // fades from 0.4 to 0, still over the full 150 ms.
    m_fade->setStartValue(m_opacity);
    m_fade->setEndValue(shown ? 1.0 : 0.0);
    // A hidden widget is not painted, so it is shown before the fade-in starts.
    if (shown)
        show();
    m_fade->start();
}

void PreviewZoomBadge::setMagnification(double magnification) {
    setText(QString::fromStdString(PreviewGeometry::zoomBadgeText(magnification)));
    resize(sizeHint());
    update();
}

QSize PreviewZoomBadge::sizeHint() const {
    const QFontMetrics metrics(font());
    // With a text 30 wide the width is 10 + 11 + 4 + 30 + 10 = 65; paintEvent insets the text by
    // 25 and 10, which leaves it those 30.
    return {kPaddingX + kSymbol + kSpacing + metrics.horizontalAdvance(text()) + kPaddingX,
            kPaddingY + std::max(kSymbol, metrics.height()) + kPaddingY};
}

void PreviewZoomBadge::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(m_opacity);
    const QRectF area = rect();
    QPainterPath capsule;
    capsule.addRoundedRect(area, area.height() / 2, area.height() / 2);
    paintPanelBackground(painter, capsule, palette());
    const QColor ink = palette().color(QPalette::WindowText);
    const QRectF symbol(kPaddingX, area.center().y() - kSymbol / 2.0, kSymbol, kSymbol);
    painter.drawPixmap(symbol, symbolPixmap("arrow.down.right.and.arrow.up.left", kSymbol, ink, devicePixelRatioF()),
                       QRectF());
    painter.setPen(ink);
    painter.drawText(area.adjusted(kPaddingX + kSymbol + kSpacing, 0, -kPaddingX, 0), Qt::AlignVCenter | Qt::AlignLeft,
                     text());
}

}  // namespace mirovan
