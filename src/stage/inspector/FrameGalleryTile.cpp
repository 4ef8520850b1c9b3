#include "stage/inspector/FrameGalleryTile.h"

#include <QPainter>
#include <QPainterPath>

#include "ui/InspectorStyle.h"
#include "ui/SymbolIcons.h"

namespace mirovan {
namespace {

constexpr qreal kWellRadius = 10;
constexpr int kCaptionGap = 5;
constexpr int kBadgeSize = 16;

}  // namespace

FrameGalleryTile::FrameGalleryTile(const QString& title, const std::optional<QString>& subtitle, Preview preview,
                                   QWidget* parent)
    : QAbstractButton(parent), m_title(title), m_subtitle(subtitle), m_preview(std::move(preview)) {
    setText(title);
    setAccessibleName(subtitle ? title + QStringLiteral(", ") + *subtitle : title);
    setFocusPolicy(Qt::TabFocus);
    setMinimumWidth(10);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFont(captionFont());
    m_hoverAnimation.setDuration(150);
    m_hoverAnimation.setEasingCurve(QEasingCurve::OutCubic);
    connect(&m_hoverAnimation, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_hover = value.toDouble();
        update();
    });
}

QSize FrameGalleryTile::sizeHint() const {
    const QFontMetrics title(font());
    const QFontMetrics subtitle(subtitleFont());
    const int captions = title.height() + (m_subtitle ? 1 + subtitle.height() : 0);
    return {90, kWellHeight + kCaptionGap + captions};
}

QFont FrameGalleryTile::subtitleFont() const {
    QFont smaller = font();
    smaller.setPointSizeF(font().pointSizeF() - 1);
    return smaller;
}

void FrameGalleryTile::setSelected(bool selected) {
    if (selected == m_selected)
        return;
    m_selected = selected;
    setAccessibleDescription(selected ? QStringLiteral("selected") : QString());
    update();
}

void FrameGalleryTile::hoverTo(double target) {
    m_hoverAnimation.stop();
    m_hoverAnimation.setStartValue(m_hover);
    m_hoverAnimation.setEndValue(target);
    m_hoverAnimation.start();
}

void FrameGalleryTile::enterEvent(QEnterEvent* event) {
    hoverTo(1);
    QAbstractButton::enterEvent(event);
}

void FrameGalleryTile::leaveEvent(QEvent* event) {
    hoverTo(0);
    QAbstractButton::leaveEvent(event);
}

void FrameGalleryTile::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF well(0, 0, width(), kWellHeight);
    QPainterPath wellShape;
    wellShape.addRoundedRect(well.adjusted(1, 1, -1, -1), kWellRadius, kWellRadius);
    QColor fill = palette().color(QPalette::WindowText);
    fill.setAlphaF(static_cast<float>(0.03 + 0.05 * m_hover));
    painter.fillPath(wellShape, fill);

    const QRectF preview(0, (kWellHeight - kPreviewHeight) / 2.0, width(), kPreviewHeight);
    painter.save();
    painter.setClipRect(well);
    m_preview(painter, preview);
    painter.restore();

    if (m_selected) {
        const QColor accent = palette().color(QPalette::Highlight);
        painter.setPen(QPen(accent, 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(wellShape);
        const QRect badge(width() - 5 - kBadgeSize, 5, kBadgeSize, kBadgeSize);
        painter.setPen(Qt::NoPen);
        painter.setBrush(accent);
        painter.drawEllipse(badge);
        symbolIcon("checkmark").paint(&painter, badge.adjusted(3, 3, -3, -3));
    }

    int y = kWellHeight + kCaptionGap;
    const QFontMetrics titleMetrics(font());
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(QRect(0, y, width(), titleMetrics.height()), Qt::AlignHCenter | Qt::AlignTop,
                     titleMetrics.elidedText(m_title, Qt::ElideRight, width()));
    if (m_subtitle) {
        y += titleMetrics.height() + 1;
        const QFontMetrics subtitleMetrics(subtitleFont());
        painter.setFont(subtitleFont());
        painter.setPen(palette().color(QPalette::PlaceholderText));
        painter.drawText(QRect(0, y, width(), subtitleMetrics.height()), Qt::AlignHCenter | Qt::AlignTop,
                         subtitleMetrics.elidedText(*m_subtitle, Qt::ElideRight, width()));
    }
}

}  // namespace mirovan
