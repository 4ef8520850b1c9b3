/*
 * Lays out and paints one picker row by hand: an icon, a name over a smaller detail line, and an
 * optional badge, checkmark and power button. The size hint, the resize handler, the painting and
 * the hit test work out their positions from the same constants, partly through actionRect,
 * textLeft and detailTop, so a change to one has to be matched in the others. The badge and the
 * power button are child widgets placed on resize; the rest is drawn.
 */
#include "stage/window/IPhoneOptionRow.h"

#include <QPainter>

#include <algorithm>

#include "ui/SymbolIcons.h"
#include "ui/ViewOnlyBadge.h"

namespace mirovan {
namespace {

constexpr int kIconFrame = 18;
constexpr int kIconSide = 14;
constexpr int kSpacing = 8;
constexpr int kLineSpacing = 3;
constexpr int kBadgeGap = 6;
constexpr int kMinimumSpacer = 12;
constexpr int kCheckSide = 11;
constexpr int kButtonGap = 4;
constexpr int kVerticalPadding = 5;

QFont captionFont(const QFont& body) {
    QFont caption = body;
    // A 13-point body gives 11.05 points. The body font has to be sized in points, because Qt
    // reports a point size of -1 for one sized in pixels.
    caption.setPointSizeF(body.pointSizeF() * 0.85);
    return caption;
}

// The power symbol in a square that takes clicks on its whole area; white while its row
// is lit, like the rest of the row.
class ShutDownButton : public QAbstractButton {
public:
    explicit ShutDownButton(PopoverRow* row) : QAbstractButton(row), m_row(row) {
        setFixedSize(IPhoneOptionRow::shutDownSide, IPhoneOptionRow::shutDownSide);
        setToolTip(QStringLiteral("Shut down this simulator"));
        setAccessibleName(QStringLiteral("Shut down this simulator"));
        setCursor(Qt::ArrowCursor);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        const QColor color = m_row->isHovering() ? QColor(Qt::white) : palette().color(QPalette::WindowText);
        // The spare 22 - 11 = 11 pixels halve to 5 in whole numbers, so the symbol has 5 pixels
        // before it and 6 after.
        painter.drawPixmap(QPoint((width() - kCheckSide) / 2, (height() - kCheckSide) / 2),
                           symbolPixmap("power", kCheckSide, color, devicePixelRatioF()));
    }
    bool hitButton(const QPoint& position) const override { return rect().contains(position); }

private:
    // The row is also this button's parent, so it outlives the button and the pointer stays valid.
    PopoverRow* m_row;
};

}  // namespace

IPhoneOptionRow::IPhoneOptionRow(QString name, bool isConnected, QString detail, bool isViewOnly,
                                 std::function<void()> shutDown, std::function<void()> action, QWidget* parent)
    : PopoverRow(parent), m_name(std::move(name)), m_detail(std::move(detail)), m_isConnected(isConnected) {
    // Reads the member, since the `name` parameter has already been moved from.
    setAccessibleName(m_name);
    if (isViewOnly) {
        m_badge = new ViewOnlyBadge(this);
        // A click on the badge is a click on the row.
        m_badge->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    if (shutDown) {
        m_shutDownButton = new ShutDownButton(this);
        connect(m_shutDownButton, &QAbstractButton::clicked, this, [shutDown = std::move(shutDown)] { shutDown(); });
    }
    // An empty function is never connected, because calling an empty std::function throws; such a
    // row still paints but runs nothing on a click.
    if (action)
        connect(this, &QAbstractButton::clicked, this, [action = std::move(action)] { action(); });
}

QSize IPhoneOptionRow::sizeHint() const {
    const QFontMetrics body(font());
    const QFontMetrics caption(captionFont(font()));
    // The badge stands after the detail, so it widens the second line only, and the wider line
    // counts. A name of 90 and a detail of 60 with a badge of 50 give max(90, 60 + 6 + 50) = 116.
    const int detailWidth = caption.horizontalAdvance(m_detail) + (m_badge ? kBadgeGap + m_badge->sizeHint().width() : 0);
    const int textWidth = std::max(body.horizontalAdvance(m_name), detailWidth);
    // Room for the checkmark is counted whether or not the row is connected, so the hint stays the
    // same in both cases.
    int width = 2 * horizontalPadding + kIconFrame + kSpacing + textWidth + kMinimumSpacer + kCheckSide;
    if (m_shutDownButton)
        width += kButtonGap + shutDownSide;
    const int detailHeight = std::max(caption.height(), m_badge ? m_badge->sizeHint().height() : 0);
    // With a body line of 16 and a detail line of 14 the text takes 16 + 3 + 14 = 33, more than
    // the button's 22, and the row becomes 43 high.
    const int contentHeight = std::max(body.height() + kLineSpacing + detailHeight, m_shutDownButton ? shutDownSide : 0);
    return {width, contentHeight + 2 * kVerticalPadding};
}

QRect IPhoneOptionRow::actionRect() const {
    QRect area = rect().adjusted(horizontalPadding, kVerticalPadding, -horizontalPadding, -kVerticalPadding);
    // The right edge moves in by 4 + 22 = 26 pixels. The gap beside the power button therefore
    // takes no click, and the checkmark, which is placed from this rectangle, lands left of the
    // button.
    if (m_shutDownButton)
        area.setRight(area.right() - kButtonGap - shutDownSide);
    return area;
}

bool IPhoneOptionRow::hitButton(const QPoint& position) const { return actionRect().contains(position); }

int IPhoneOptionRow::textLeft() const { return horizontalPadding + kIconFrame + kSpacing; }

int IPhoneOptionRow::detailTop() const {
    const QFontMetrics body(font());
    const QFontMetrics caption(captionFont(font()));
    const int detailHeight = std::max(caption.height(), m_badge ? m_badge->sizeHint().height() : 0);
    // Centres the two lines as one block, then steps past the name and the gap. In a row 43 high
    // with lines of 16 and 14, the middle is 21 and the result 21 - 16 + 16 + 3 = 24; paintContent
    // takes 19 off again and starts the name at 5.
    return rect().center().y() - (body.height() + kLineSpacing + detailHeight) / 2 + body.height() + kLineSpacing;
}

void IPhoneOptionRow::resizeEvent(QResizeEvent* event) {
    PopoverRow::resizeEvent(event);
    const QFontMetrics caption(captionFont(font()));
    if (m_badge) {
        const QSize badge = m_badge->sizeHint();
        const int detailHeight = std::max(caption.height(), badge.height());
        // Follows the measured width of the detail, in the same caption font that paints it. A
        // badge lower than the line is centred in it: 14 in a line of 18 starts 2 pixels down.
        m_badge->setGeometry(textLeft() + caption.horizontalAdvance(m_detail) + kBadgeGap,
                             detailTop() + (detailHeight - badge.height()) / 2, badge.width(), badge.height());
    }
    if (m_shutDownButton)
        m_shutDownButton->move(width() - horizontalPadding - shutDownSide, (height() - shutDownSide) / 2);
}

void IPhoneOptionRow::paintContent(QPainter& painter, const QRect& content, const Colors& colors) {
    const qreal ratio = devicePixelRatioF();
    const QRect label = actionRect();
    const int middle = content.center().y();
    const QColor iconColor = isHovering() ? QColor(Qt::white) : colors.secondary;
    painter.drawPixmap(QPoint(label.left() + (kIconFrame - kIconSide) / 2, middle - kIconSide / 2),
                       symbolPixmap("iphone", kIconSide, iconColor, ratio));
    const QFontMetrics body(font());
    const QFont caption = captionFont(font());
    const QFontMetrics captionMetrics(caption);
    const int left = textLeft();
    // Keeps the name clear of the checkmark's place even when none is drawn. With a right edge of
    // 280 and text from 36, the name is elided at 280 - 11 - 12 - 36 = 221.
    const int textWidth = label.right() - kCheckSide - kMinimumSpacer - left;
    const int detailHeight = std::max(captionMetrics.height(), m_badge ? m_badge->sizeHint().height() : 0);
    const int top = detailTop() - kLineSpacing - body.height();
    painter.setPen(colors.primary);
    painter.setFont(font());
    // The name on one line.
    painter.drawText(QRect(left, top, textWidth, body.height()), Qt::AlignLeft | Qt::AlignVCenter,
                     body.elidedText(m_name, Qt::ElideRight, textWidth));
    painter.setPen(colors.secondary);
    painter.setFont(caption);
    painter.drawText(QRect(left, detailTop(), textWidth, detailHeight), Qt::AlignLeft | Qt::AlignVCenter, m_detail);
    // QRect::right() is the last pixel inside the rectangle, hence the + 1: with a right edge of
    // 280 the 11-pixel mark covers 270 to 280.
    if (m_isConnected)
        painter.drawPixmap(QPoint(label.right() - kCheckSide + 1, middle - kCheckSide / 2),
                           symbolPixmap("checkmark", kCheckSide, colors.primary, ratio));
}

}  // namespace mirovan
