/*
 * Paints a chooser from left to right: dot, text, accessory, chevron. sizeHint(), placeAccessory()
 * and paintEvent() add up the same widths separately, so a change to one must be made in the
 * others. The setters end in placeAccessory(), which tells the layout of a new size and asks for a
 * repaint; a resize runs it too, because the accessory is centred on the height.
 */
#include "ui/ChooserButton.h"

#include <QEnterEvent>
#include <QPainter>

#include "ui/SymbolIcons.h"

namespace mirovan {

ChooserButton::ChooserButton(int spacing, QWidget* parent) : QAbstractButton(parent), m_spacing(spacing) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setCursor(Qt::ArrowCursor);
}

void ChooserButton::setDotColor(std::optional<QColor> color) {
    m_dot = color;
    placeAccessory();
}

void ChooserButton::setLabel(const QString& text) {
    setText(text);
    placeAccessory();
}

void ChooserButton::setAccessory(QWidget* accessory) {
    m_accessory = accessory;
    accessory->setParent(this);
    // Clicks on it are the button's.
    accessory->setAttribute(Qt::WA_TransparentForMouseEvents);
    placeAccessory();
}

void ChooserButton::showAccessory(bool shown) {
    // The two differ when the accessory is already as asked, such as not hidden and wanted.
    // isVisible() would not do here: it is also false while the window itself is not shown.
    if (!m_accessory || m_accessory->isHidden() != shown)
        return;
    m_accessory->setVisible(shown);
    placeAccessory();
}

int ChooserButton::accessoryWidth() const {
    // The gap is included, so a hidden accessory leaves no double gap behind.
    return m_accessory && !m_accessory->isHidden() ? m_accessory->sizeHint().width() + m_spacing : 0;
}

void ChooserButton::placeAccessory() {
    updateGeometry();
    update();
    if (!m_accessory)
        return;
    // With a dot, spacing 4 and a 50-point text: 10 + 7 + 4 + 50 + 4 = 75.
    const int x =
        padding + (m_dot ? dotSide + m_spacing : 0) + QFontMetrics(font()).horizontalAdvance(text()) + m_spacing;
    const QSize size = m_accessory->sizeHint();
    m_accessory->setGeometry(QRect(QPoint(x, (height() - size.height()) / 2), size));
}

QSize ChooserButton::sizeHint() const {
    const QFontMetrics metrics(font());
    // A 60-point text with spacing 4, no dot and no accessory gives 20 + 60 + 4 + 10 = 94. The
    // height stays 28 until the font is taller than 18.
    int width = 2 * padding + metrics.horizontalAdvance(text()) + m_spacing + accessoryWidth() + chevronSide;
    if (m_dot)
        width += dotSide + m_spacing;
    return {width, std::max(28, metrics.height() + 10)};
}

void ChooserButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (m_hovering || isDown()) {
        painter.setPen(Qt::NoPen);
        QColor wash = palette().color(QPalette::WindowText);
        wash.setAlphaF(isDown() ? 0.16 : 0.08);
        painter.setBrush(wash);
        painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 6, 6);
    }
    int x = padding;
    const int middle = height() / 2;
    if (m_dot) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(*m_dot);
        painter.drawEllipse(QRectF(x, middle - dotSide / 2.0, dotSide, dotSide));
        x += dotSide + m_spacing;
    }
    const QFontMetrics metrics(font());
    const int textWidth = metrics.horizontalAdvance(text());
    painter.setPen(palette().color(QPalette::ButtonText));
    painter.drawText(QRect(x, 0, textWidth, height()), Qt::AlignVCenter | Qt::AlignLeft, text());
    // Only steps over the accessory, a child widget that paints itself.
    x += textWidth + m_spacing + accessoryWidth();
    const QPixmap chevron = symbolPixmap("chevron.up.chevron.down", chevronSide,
                                         palette().color(QPalette::ButtonText), devicePixelRatioF());
    painter.drawPixmap(QPoint(x, middle - chevronSide / 2), chevron);
}

void ChooserButton::enterEvent(QEnterEvent* event) {
    m_hovering = true;
    update();
    QAbstractButton::enterEvent(event);
}

void ChooserButton::resizeEvent(QResizeEvent* event) {
    QAbstractButton::resizeEvent(event);
    placeAccessory();
}

void ChooserButton::leaveEvent(QEvent* event) {
    m_hovering = false;
    update();
    QAbstractButton::leaveEvent(event);
}

}  // namespace mirovan
