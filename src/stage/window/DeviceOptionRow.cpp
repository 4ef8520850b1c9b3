/*
 * Turns an Android device into the words and symbol of a picker row, then measures and paints that
 * row. The text is worked out once, when the row is made, and is not updated afterwards, so a
 * change in the device needs a new row. sizeHint() and paintContent() share the same constants and
 * fonts and have to change together.
 */
#include "stage/window/DeviceOptionRow.h"

#include <QPainter>

#include <algorithm>

#include "ui/SymbolIcons.h"

namespace mirovan {
namespace {

constexpr int kIconFrame = 18;
constexpr int kIconSide = 14;
constexpr int kSpacing = 8;
constexpr int kCheckSide = 11;
constexpr int kVerticalPadding = 5;

QFont captionFont(const QFont& body) {
    QFont caption = body;
    caption.setPointSizeF(body.pointSizeF() * 0.85);
    return caption;
}

}  // namespace

DeviceOptionText DeviceOptionText::of(const AndroidDevice& device) {
    DeviceOptionText text;
    if (device.model) {
        text.title = *device.model;
        // A model of "Some_Phone" is shown as "Some Phone"; the serial used in its place is left
        // as it is.
        std::replace(text.title.begin(), text.title.end(), '_', ' ');
    } else {
        text.title = device.serial;
    }
    const bool isEmulator = device.serial.starts_with("emulator-");
    using State = AndroidDevice::State;
    // The first match wins, so the order matters. Being a TV comes before every state, since
    // approving or reconnecting it would not make it usable, and the states come before the kind
    // of connection, so an emulator that is offline reads "Offline".
    if (device.isTV)
        text.detailText = "Android TV isn't supported";
    else if (device.state == State::unauthorized)
        text.detailText = "Approve USB debugging on the device";
    else if (device.state == State::offline)
        text.detailText = "Offline";
    else if (device.state == State::unknown)
        text.detailText = "Unavailable";
    else if (isEmulator)
        text.detailText = "Emulator";
    else if (device.isWireless())
        text.detailText = "Wi\u2011Fi \u00B7 USB is smoother";
    else
        text.detailText = "USB";

    // The symbol ignores the state: a wireless device that is offline keeps its "wifi" symbol and
    // only its detail gives the reason.
    if (device.isTV)
        text.symbolName = "tv";
    else if (isEmulator)
        text.symbolName = "desktopcomputer";
    else if (device.isWireless())
        text.symbolName = "wifi";
    else
        text.symbolName = "cable.connector";
    text.isUsable = device.state == State::device && !device.isTV;
    return text;
}

DeviceOptionRow::DeviceOptionRow(const AndroidDevice& device, bool isConnected, std::function<void()> action,
                                 QWidget* parent)
    : PopoverRow(parent), m_text(DeviceOptionText::of(device)), m_isConnected(isConnected) {
    // A disabled button emits no clicks, so the action below cannot run for a device that is not
    // usable.
    setEnabled(m_text.isUsable);
    setAccessibleName(QString::fromStdString(m_text.title));
    // An empty function is not connected, because calling one would throw.
    if (action)
        connect(this, &QAbstractButton::clicked, this, [action = std::move(action)] { action(); });
}

QSize DeviceOptionRow::sizeHint() const {
    const QFontMetrics body(font());
    const QFontMetrics caption(captionFont(font()));
    const int textWidth = std::max(body.horizontalAdvance(QString::fromStdString(m_text.title)),
                                   caption.horizontalAdvance(QString::fromStdString(m_text.detailText)));
    // Room for the checkmark and the gap of 12 before it is counted on every row, so the width
    // does not depend on which device is connected.
    const int width = 2 * horizontalPadding + kIconFrame + kSpacing + textWidth + 12 + kCheckSide;
    return {width, body.height() + 1 + caption.height() + 2 * kVerticalPadding};
}

void DeviceOptionRow::paintContent(QPainter& painter, const QRect& content, const Colors& colors) {
    const qreal ratio = devicePixelRatioF();
    const int middle = content.center().y();
    painter.drawPixmap(QPoint(content.left() + (kIconFrame - kIconSide) / 2, middle - kIconSide / 2),
                       symbolPixmap(m_text.symbolName, kIconSide, isHovering() ? QColor(Qt::white) : colors.secondary,
                                    ratio));

    const QFontMetrics body(font());
    const QFont caption = captionFont(font());
    const QFontMetrics captionMetrics(caption);
    const int textLeft = content.left() + kIconFrame + kSpacing;
    const int textRight = content.right() - kCheckSide - 12;
    // Centres the two lines as one block: with heights of 16 and 13 and the 1 pixel between them
    // it is 30 high, so a middle of 20 puts its top at 5.
    const int top = middle - (body.height() + 1 + captionMetrics.height()) / 2;
    painter.setPen(colors.primary);
    painter.setFont(font());
    painter.drawText(QRect(textLeft, top, textRight - textLeft, body.height()), Qt::AlignLeft | Qt::AlignVCenter,
                     QString::fromStdString(m_text.title));
    painter.setPen(colors.secondary);
    painter.setFont(caption);
    painter.drawText(QRect(textLeft, top + body.height() + 1, textRight - textLeft, captionMetrics.height()),
                     Qt::AlignLeft | Qt::AlignVCenter, QString::fromStdString(m_text.detailText));
    if (m_isConnected)
        painter.drawPixmap(QPoint(content.right() - kCheckSide, middle - kCheckSide / 2),
                           symbolPixmap("checkmark", kCheckSide, colors.primary, ratio));
}

}  // namespace mirovan
