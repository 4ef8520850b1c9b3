/*
 * Builds a row of symbol, two-line text and button, and paints a rounded panel behind it.
 * Visibility follows the viewer's showsViewOnlyNotice signal: the button only reports the
 * dismissal to the viewer, and the subscription shows or hides the widget.
 */
#include "stage/window/ViewOnlyNotice.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

#include "device/viewer/AppleDevices.h"
#include "ui/PanelBackground.h"
#include "ui/PlainLabel.h"
#include "ui/SymbolIcons.h"

namespace mirovan {

ViewOnlyNotice::ViewOnlyNotice(AppleDevices& apple, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("viewOnlyNotice"));
    setMaximumWidth(maximumWidth);
    auto* row = new QHBoxLayout(this);
    // The widget includes the gap above the panel, so the top margin is 12 + 12 = 24: the first 12
    // stay unpainted and the content sits 12 inside the panel, as at the bottom.
    row->setContentsMargins(16, topGap + 12, 16, 12);
    row->setSpacing(12);
    auto* symbol = new QLabel(this);
    symbol->setPixmap(
        symbolPixmap("hand.raised.slash", 18, palette().color(QPalette::PlaceholderText), devicePixelRatioF()));
    row->addWidget(symbol, 0, Qt::AlignVCenter);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    QLabel* title = plainLabel(QStringLiteral("iPhone is view only"), this);
    QFont titleFont = title->font();
    titleFont.setPixelSize(13);
    titleFont.setWeight(QFont::DemiBold);
    title->setFont(titleFont);
    texts->addWidget(title);
    QLabel* detail = wrappedPlainLabel(
        QStringLiteral("Apple doesn't let other apps tap an iPhone over a cable. Taps work with iPhone Mirroring on "
                       "your own iPhone."),
        this);
    QFont detailFont = detail->font();
    detailFont.setPixelSize(12);
    detail->setFont(detailFont);
    detail->setForegroundRole(QPalette::PlaceholderText);
    texts->addWidget(detail);
    row->addLayout(texts, 1);

    m_gotIt = new QPushButton(QStringLiteral("Got It"), this);
    m_gotIt->setObjectName(QStringLiteral("viewOnlyNoticeGotIt"));
    // The viewer is captured by reference, so it must still exist whenever the button can be
    // clicked.
    connect(m_gotIt, &QPushButton::clicked, this, [&apple] { apple.dismissViewOnlyNotice(); });
    row->addWidget(m_gotIt, 0, Qt::AlignVCenter);

    m_watch = apple.showsViewOnlyNotice.subscribe([this](bool shows) { setVisible(shows); });
}

void ViewOnlyNotice::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    // Starts topGap below the widget's top edge, leaving that strip to whatever lies behind.
    shape.addRoundedRect(QRectF(rect()).adjusted(0, topGap, 0, 0), 18, 18);
    paintPanelBackground(painter, shape, palette());
}

}  // namespace mirovan
