#include "welcome/art/WelcomeStartArt.h"

#include <QPainter>

#include "ui/SymbolIcons.h"
#include "welcome/WelcomeChoiceCard.h"
#include "welcome/WelcomeTheme.h"
#include "welcome/art/ArtText.h"
#include "welcome/art/DriftingScreen.h"
#include "welcome/art/PhoneShell.h"
#include "welcome/art/SoftLayers.h"

namespace mirovan {
namespace {

constexpr QSizeF kFileTile{54, 70};
constexpr double kArrowSide = 17;
constexpr double kRowSpacing = 14;

void paintSymbol(QPainter& painter, std::string_view symbol, const QRectF& box, const QColor& colour) {
    const QPixmap picture = symbolPixmap(symbol, static_cast<int>(box.width()), colour, painter.deviceTransform().m11());
    painter.drawPixmap(box, picture, QRectF(QPointF(0, 0), QSizeF(picture.size())));
}

void paintPhoneColumn(QPainter& painter, QPointF top, const PhoneShell& shell, const DriftingScreen& screen,
                      const WelcomeTheme& theme) {
    shell.paint(painter, top, [&](QPainter& inner, const QRectF& area) { screen.paint(inner, area); });
    const double centre = top.x() + shell.width / 2;
    painter.fillPath(roundedRect(QRectF(centre - 4.5, top.y() + shell.height, 9, 8), 2), theme.plug);
    painter.fillRect(QRectF(centre - 2, top.y() + shell.height + 8, 4, 14), theme.cable);
}

// The video file tile and the arrow pointing from it to the phone.
void paintFileAndArrow(QPainter& painter, const QRectF& tile, const WelcomeTheme& theme) {
    const QPainterPath tileShape = roundedRect(tile, 8);
    paintSoftShadow(painter, tileShape, QColor(0, 0, 0, 31), 4, {0, 2});
    painter.fillPath(tileShape, theme.key);
    strokeInside(painter, tile, 8, theme.iconEdge, 0.5);
    const QFont caption = artFont(8.5, QFont::Medium);
    const double captionHeight = artTextSize(caption, QStringLiteral(".mp4")).height();
    const double stackTop = tile.center().y() - (20 + 6 + captionHeight) / 2;
    paintSymbol(painter, "play.rectangle", QRectF(tile.center().x() - 10, stackTop, 20, 20), theme.secondary);
    painter.setFont(caption);
    painter.setPen(theme.secondary);
    painter.drawText(QRectF(tile.left(), stackTop + 26, tile.width(), captionHeight), Qt::AlignHCenter,
                     QStringLiteral(".mp4"));

    paintSymbol(painter, "arrow.right",
                QRectF(tile.right() + kRowSpacing, tile.center().y() - kArrowSide / 2, kArrowSide, kArrowSide), theme.blue);
}

}  // namespace

WelcomeStartArt::WelcomeStartArt(std::function<const WelcomeTheme&()> theme, std::function<double()> frameTime,
                                 std::function<void()> importRecording, std::function<void()> connectPhone,
                                 QWidget* parent)
    : QWidget(parent) {
    setFixedSize(kSize.toSize());
    m_import = new WelcomeChoiceCard(theme, frameTime, QStringLiteral("Import a screen recording"),
                                     QStringLiteral("Already recorded on your phone? Drop it in and edit."),
                                     &WelcomeStartArt::paintImportChoice, std::move(importRecording), this);
    m_import->setObjectName(QStringLiteral("welcomeChooseImport"));
    m_connect = new WelcomeChoiceCard(theme, frameTime, QStringLiteral("Connect a phone"),
                                      QStringLiteral("Android by USB, iPhone by cable or Mirroring, or the iOS Simulator."),
                                      &WelcomeStartArt::paintConnectChoice, std::move(connectPhone), this);
    m_connect->setObjectName(QStringLiteral("welcomeChooseConnect"));
    const double margin = WelcomeChoiceCard::kMargin;
    m_import->move(static_cast<int>(kInset - margin), static_cast<int>(kInset - margin));
    m_connect->move(static_cast<int>(kInset + WelcomeChoiceCard::kCard.width() + kSpacing - margin),
                    static_cast<int>(kInset - margin));
}

void WelcomeStartArt::paintImportChoice(QPainter& painter, const QRectF& area, const WelcomeTheme& theme, double t) {
    const PhoneShell phone{62, 124, 14, 3, QColor(26, 26, 28), 5};
    const double width = kFileTile.width() + kRowSpacing + kArrowSide + kRowSpacing + phone.width;
    const double left = area.center().x() - width / 2;
    const double middle = area.center().y();

    const QRectF tile(left, middle - kFileTile.height() / 2, kFileTile.width(), kFileTile.height());
    // The file tile and the arrow never move.
    paintCached(painter, tile.adjusted(-8, -8, kRowSpacing + kArrowSide + 8, 12), themed(QStringLiteral("import-file"), theme),
                [&](QPainter& layer) { paintFileAndArrow(layer, tile, theme); });

    const QPointF phoneTop(tile.right() + kRowSpacing + kArrowSide + kRowSpacing, middle - phone.height / 2);
    phone.paint(painter, phoneTop, [t](QPainter& inner, const QRectF& screen) {
        DriftingScreen{QColor(246, 205, 185), {QColor(255, 138, 87), QColor(143, 125, 255)}, t, 10}.paint(inner, screen);
    });
}

void WelcomeStartArt::paintConnectChoice(QPainter& painter, const QRectF& area, const WelcomeTheme& theme, double t) {
    const PhoneShell left{56, 116, 12, 3, QColor(42, 42, 46), 5};
    const PhoneShell right{56, 116, 14, 3, QColor(26, 26, 28), 5};
    const double columnHeight = left.height + 8 + 14;
    const double top = area.bottom() - columnHeight;
    const double x = area.center().x() - (left.width + 18 + right.width) / 2;
    paintPhoneColumn(painter, {x, top}, left,
                     DriftingScreen{QColor(246, 205, 185), {QColor(255, 138, 87), QColor(255, 111, 156)}, t, 10}, theme);
    paintPhoneColumn(painter, {x + left.width + 18, top}, right,
                     DriftingScreen{QColor(59, 63, 158), {QColor(246, 160, 122), QColor(196, 122, 184)}, t + 3, 10},
                     theme);
}

}  // namespace mirovan
